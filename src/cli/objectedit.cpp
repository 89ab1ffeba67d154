#include "objectedit.h"

#include "project/files.h"
#include "project/libactions.h"
#include "project/object.h"
#include "project/objectconvert.h"
#include "project/objectwrite.h"
#include "project/project.h"

#include <charconv>
#include <filesystem>
#include <optional>
#include <system_error>

namespace tessavo::cli {

namespace {

struct Failure
{
    std::string message;
};

bool is_regular_file(const std::string &path)
{
    std::error_code failed;
    return std::filesystem::is_regular_file(std::filesystem::u8path(path), failed);
}

// FILE, or PROJECT:NAME of a Studio project: the object's file.
std::filesystem::path object_file(const std::string &argument)
{
    if (is_regular_file(argument) && !project::looks_like_project(argument))
        return std::filesystem::u8path(argument);
    const std::size_t colon = argument.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == argument.size())
        throw Failure{"cannot read " + argument +
                      ": not an object's file, nor PROJECT:NAME of a project's object"};
    const std::string path = argument.substr(0, colon);
    const std::string name = argument.substr(colon + 1);
    if (!project::looks_like_project(path))
        throw Failure{"cannot read " + argument + ": " + path + " is not a project"};
    const project::Opened opened = project::open_project(path);
    if (!opened.project)
        throw Failure{opened.error};
    if (opened.project->format != project::Format::studio1)
        throw Failure{path + " is a GameMaker 8 project: its objects are read only"};
    for (const project::Kind kind : {project::Kind::object, project::Kind::timeline})
        if (const auto index = project::find_resource(*opened.project, kind, name)) {
            const project::Resource &r = opened.project->resources[*index];
            if (!r.note.empty())
                throw Failure{r.name + ": " + r.note};
            return opened.project->folder / r.file;
        }
    throw Failure{path + " has no object or timeline named " + name};
}

bool parse_int(std::string_view text, int &value)
{
    const char *end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && ptr == end;
}

// The events EVENT names, by index.
std::vector<std::size_t> selected(const project::GameObject &object, const std::string &event)
{
    std::vector<std::size_t> found;
    if (event == "all") {
        for (std::size_t i = 0; i < object.events.size(); ++i)
            found.push_back(i);
        return found;
    }
    const std::size_t colon = event.find(':');
    if (colon == std::string::npos)
        throw Failure{"EVENT is TYPE:NUMBER, TYPE:OBJECT for a collision, step:N or all, not " +
                      event};
    const std::string type = event.substr(0, colon), rest = event.substr(colon + 1);
    int type_number = 0, number = 0;
    const bool collision =
        parse_int(type, type_number) && type_number == project::event_type::collision;
    if (object.timeline ? type != "step" || !parse_int(rest, number)
                        : !parse_int(type, type_number) || (!collision && !parse_int(rest, number)))
        throw Failure{object.timeline ? "EVENT of a timeline is step:N, or all, not " + event
                                      : "EVENT is TYPE:NUMBER (3:0), TYPE:OBJECT for a "
                                        "collision (4:obj_wall), or all, not " +
                                            event};
    for (std::size_t i = 0; i < object.events.size(); ++i) {
        const project::Event &e = object.events[i];
        if (object.timeline
                ? e.number == number
                : e.type == type_number && (collision ? e.collision == rest : e.number == number))
            found.push_back(i);
    }
    if (found.empty())
        throw Failure{object.name + " has no event " + event};
    return found;
}

std::string lines_text(const project::LineRange &range)
{
    return range.first == range.last
               ? "line " + std::to_string(range.first)
               : "lines " + std::to_string(range.first) + "-" + std::to_string(range.last);
}

class Editor
{
public:
    Editor(const project::ObjectSource &source, Output &err, const std::string &shown)
        : source_(source), edited_(source.object), err_(err), shown_(shown)
    {}

    void to_code(std::size_t e)
    {
        project::Event &event = edited_.events[e];
        if (event.actions.empty())
            return;
        const project::CodeConversion made =
            project::to_code(event, 0, event.actions.size(), source_.eol);
        if (!made.action) {
            note(event, "left as it is: " + made.error);
            left_ = true;
            return;
        }
        if (!made.unchanged)
            event.actions = {*made.action};
    }

    void to_actions(std::size_t e)
    {
        project::Event &event = edited_.events[e];
        for (std::size_t i = event.actions.size(); i-- > 0;) {
            if (!project::is_code_action(event.actions[i]))
                continue;
            const std::string which = "action " + std::to_string(i + 1);
            const project::ActionsPlan plan = project::to_actions(
                event.actions[i], gml::Dialect::gms1, i + 1 < event.actions.size());
            if (!plan.error.empty()) {
                note(event, which + " left as it is: " + plan.error);
                left_ = true;
                continue;
            }
            if (plan.actions.empty()) {
                note(event, which + " stays code: no statement of it is an action");
                left_ = true;
                continue;
            }
            if (!plan.complete) {
                std::string lines;
                for (const project::LineRange &range : plan.code_lines)
                    lines += (lines.empty() ? "" : ", ") + lines_text(range);
                note(event, which + " split: " + lines + " of its code stay code");
            }
            event.actions.erase(event.actions.begin() + std::ptrdiff_t(i));
            event.actions.insert(event.actions.begin() + std::ptrdiff_t(i), plan.actions.begin(),
                                 plan.actions.end());
        }
    }

    const project::GameObject &edited() const { return edited_; }
    bool left() const { return left_; }
    bool failed() const { return failed_; }

private:
    void note(const project::Event &event, const std::string &text)
    {
        if (!err_.write("tessavo: " + shown_ + ": " + project::event_name(event) + ": " + text +
                        "\n"))
            failed_ = true;
    }

    const project::ObjectSource &source_;
    project::GameObject edited_;
    Output &err_;
    std::string shown_;
    bool left_ = false;
    bool failed_ = false;
};

} // namespace

bool wants_object_edit(const std::vector<std::string> &args)
{
    for (const std::string &arg : args)
        if (arg == "--to-code" || arg == "--to-actions")
            return true;
    return false;
}

int object_edit_command(const std::vector<std::string> &args, Output &out, Output &err)
{
    try {
        std::string file, event, mode;
        for (std::size_t i = 1; i < args.size(); ++i) {
            if (args[i] == "--to-code" || args[i] == "--to-actions") {
                if (!mode.empty())
                    throw Failure{"--object: give one of --to-code and --to-actions"};
                if (i + 1 >= args.size())
                    throw Failure{args[i] + " needs an EVENT (TYPE:NUMBER, step:N or all)"};
                mode = args[i];
                event = args[++i];
            } else if (file.empty()) {
                file = args[i];
            } else {
                throw Failure{"--object: unexpected argument " + args[i]};
            }
        }
        if (file.empty())
            throw Failure{"--object needs a FILE (an .object.gmx, a .timeline.gmx or "
                          "PROJECT:NAME)"};
        const std::filesystem::path path = object_file(file);
        const project::SourceRead read = project::read_object_source_file(path);
        if (!read.source)
            throw Failure{read.error};
        Editor editor(*read.source, err, project::display(path));
        for (const std::size_t e : selected(read.source->object, event)) {
            if (mode == "--to-code")
                editor.to_code(e);
            else
                editor.to_actions(e);
        }
        if (!out.write(project::write_object(*read.source, editor.edited())) || editor.failed())
            throw Failure{"cannot write the output: " + out.error()};
        return editor.left() ? 1 : 0;
    } catch (const Failure &failure) {
        err.write("tessavo: " + failure.message + "\n");
        return 2;
    }
}

} // namespace tessavo::cli
