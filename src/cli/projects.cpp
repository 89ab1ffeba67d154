#include "projects.h"

#include "objects.h"

#include "platform/files.h"
#include "project/names.h"
#include "project/project.h"

#include <algorithm>
#include <vector>

namespace tessavo::cli {

namespace {

std::string shown(const std::filesystem::path &path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// Paths in the listing are the same on every system: relative, with '/'.
std::string portable(const std::filesystem::path &path)
{
    const std::u8string text = path.generic_u8string();
    return std::string(text.begin(), text.end());
}

std::string joined(const std::vector<std::string> &folders)
{
    std::string text;
    for (const std::string &folder : folders)
        text += (text.empty() ? "" : "/") + folder;
    return text;
}

// A field of a tab-separated line: a tab or a line end in a name would add a column or a line.
std::string field(std::string text)
{
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return text;
}

void problem(Output &err, const std::string &text)
{
    std::string line = "tessavo: " + text;
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    err.write(line + '\n');
}

} // namespace

bool is_project(const std::string &argument)
{
    return project::looks_like_project(platform::path_of(argument));
}

bool list_resources(const std::string &argument, Output &out, Output &err, std::string &error)
{
    const project::Opened opened = project::open_project(platform::path_of(argument));
    if (!opened.project) {
        error = opened.error;
        return false;
    }
    const project::Project &p = *opened.project;
    std::string text;
    for (const project::Resource &r : p.resources) {
        text += std::string(project::kind_name(r.kind)) + '\t' + field(r.name) + '\t' +
                field(joined(r.folders)) + '\t' + field(portable(r.file)) + '\n';
        if (!r.note.empty())
            problem(err, argument + ": " + std::string(project::kind_name(r.kind)) + ' ' + r.name +
                             ": " + r.note);
    }
    for (const project::Constant &c : p.constants)
        text += "constant\t" + field(c.name) + "\t\t" + field(c.value) + '\n';
    // A configuration's constants carry its name where a resource has its folder.
    for (const project::Configuration &config : p.configurations) {
        if (!config.note.empty())
            problem(err, argument + ": configuration " + config.name + ": " + config.note);
        for (const project::Constant &c : config.constants)
            text += "constant\t" + field(c.name) + '\t' + field(config.name) + '\t' +
                    field(c.value) + '\n';
    }
    if (!out.write(text)) {
        error = "cannot write the output: " + out.error();
        return false;
    }
    return true;
}

std::optional<ProjectCheck> check_project(const std::string &argument,
                                          const gml::CheckOptions &given, bool dialect_given,
                                          Output &out, Output &err)
{
    ProjectCheck result;
    const project::Opened opened = project::open_project(platform::path_of(argument));
    if (!opened.project) {
        problem(err, opened.error);
        result.unreadable = true;
        return result;
    }
    const project::Project &p = *opened.project;
    gml::CheckOptions options = given;
    if (!dialect_given)
        options.dialect =
            p.format == project::Format::studio1 ? gml::Dialect::gms1 : gml::Dialect::gm8;
    // A project's script of a built-in's name takes what its author says, and a script whose
    // code counts its arguments (argument0..argumentN) is called with as many.
    const project::NameIndex names = project::NameIndex::build(p);
    options.scripts = names.script_names();
    options.counted_scripts = names.counted_scripts();
    for (const project::ScriptText &script : names.scripts()) {
        if (!script.error.empty()) {
            problem(err, argument + ": script " + script.name + ": " + script.error);
            result.unreadable = true;
            continue;
        }
        const std::string where = p.format == project::Format::studio1
                                      ? shown(script.file)
                                      : argument + ':' + script.name;
        for (const gml::Diagnostic &d : gml::check_gml(script.code, options)) {
            if (!out.write(where + ':' + std::to_string(d.line) + ':' + std::to_string(d.column) +
                           ": " + d.message + '\n'))
                return std::nullopt;
            result.errors = true;
        }
    }
    const auto code = check_project_code(p, argument, options, out, err, result.unreadable);
    if (!code)
        return std::nullopt;
    result.errors |= *code;
    return result;
}

} // namespace tessavo::cli
