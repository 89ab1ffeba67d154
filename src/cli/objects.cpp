#include "objects.h"

#include "project/libactions.h"
#include "project/objectgml.h"

#include <algorithm>

namespace tessavo::cli {

namespace {

std::string field(std::string text)
{
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return text;
}

std::string listing(const project::GameObject &object)
{
    std::string text;
    for (const project::Event &event : object.events) {
        const std::string name = field(project::event_name(event));
        for (std::size_t i = 0; i < event.actions.size(); ++i)
            text += name + '\t' + std::to_string(i + 1) + '\t' +
                    field(project::action_column(event.actions[i])) + '\t' +
                    field(project::action_title(event.actions[i])) + '\n';
    }
    return text;
}

void problem(Output &err, const std::string &text)
{
    std::string line = "tessavo: " + text;
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    err.write(line + '\n');
}

// False when the output fails.
bool report(const std::string &code, const std::string &where, const gml::CheckOptions &options,
            Output &out, bool &errors)
{
    for (const gml::Diagnostic &d : gml::check_gml(code, options)) {
        if (!out.write(where + ':' + std::to_string(d.line) + ':' + std::to_string(d.column) +
                       ": " + d.message + '\n'))
            return false;
        errors = true;
    }
    return true;
}

std::string shown_path(const std::filesystem::path &path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace

bool object_command(const std::vector<std::string> &args, Output &out, std::string &error)
{
    std::string file;
    bool as_gml = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--as-gml") {
            as_gml = true;
        } else if (file.empty()) {
            file = args[i];
        } else {
            error = "--object: unexpected argument " + args[i];
            return false;
        }
    }
    if (file.empty()) {
        error = "--object needs a FILE (an .object.gmx, a .timeline.gmx or PROJECT:NAME)";
        return false;
    }
    const project::ObjectRead read = project::open_object(file);
    if (!read.object) {
        error = read.error;
        return false;
    }
    const std::string text = as_gml ? project::object_gml(*read.object) : listing(*read.object);
    if (!out.write(text)) {
        error = "cannot write the output: " + out.error();
        return false;
    }
    return true;
}

std::optional<bool> check_project_code(const project::Project &p, const std::string &shown,
                                       const gml::CheckOptions &options, Output &out, Output &err,
                                       bool &unreadable)
{
    bool errors = false;
    for (std::size_t i = 0; i < p.resources.size(); ++i) {
        const project::Resource &r = p.resources[i];
        const std::string where = p.format == project::Format::studio1
                                      ? shown_path(p.folder / r.file)
                                      : shown + ':' + r.name;
        const bool has_code = r.kind == project::Kind::room || r.kind == project::Kind::object ||
                              r.kind == project::Kind::timeline;
        if (has_code && !r.note.empty()) {
            problem(err, shown + ": " + std::string(project::kind_name(r.kind)) + ' ' + r.name +
                             ": " + r.note);
            unreadable = true;
            continue;
        }
        if (r.kind == project::Kind::room) {
            const project::RoomRead room = project::read_room_code(p, i);
            if (!room.error.empty()) {
                problem(err, room.error);
                unreadable = true;
            }
            for (const project::RoomCode &piece : room.pieces)
                if (!report(piece.code, where + " (" + piece.what + ")", options, out, errors))
                    return std::nullopt;
            continue;
        }
        if (r.kind != project::Kind::object && r.kind != project::Kind::timeline)
            continue;
        const project::ObjectRead read = project::read_object(p, i);
        if (!read.object) {
            problem(err, read.error);
            unreadable = true;
            continue;
        }
        for (const project::Event &event : read.object->events)
            for (std::size_t a = 0; a < event.actions.size(); ++a) {
                const project::LibAction &action = event.actions[a];
                if (!project::is_code_action(action))
                    continue;
                if (!report(project::action_code(action),
                            where + " (" + project::event_name(event) + ", action " +
                                std::to_string(a + 1) + ")",
                            options, out, errors))
                    return std::nullopt;
            }
    }
    return errors;
}

} // namespace tessavo::cli
