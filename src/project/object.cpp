// Objects and timelines. Studio writes them as XML beside the project; GameMaker 8 keeps them in
// the resource's block, in the same fields, numbers where Studio writes names. Both readers keep
// every field of an action, whether the editor understands the action or not.

#include "object.h"

#include "files.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <new>
#include <system_error>

namespace tessavo::project {

namespace {

constexpr std::string_view unset = "<undefined>";

std::string key_name(int code)
{
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9'))
        return std::string(1, static_cast<char>(code));
    if (code >= 96 && code <= 105)
        return "Keypad " + std::to_string(code - 96);
    if (code >= 112 && code <= 123)
        return "F" + std::to_string(code - 111);
    switch (code) {
    case 0:
        return "No Key";
    case 1:
        return "Any Key";
    case 8:
        return "Backspace";
    case 9:
        return "Tab";
    case 13:
        return "Enter";
    case 16:
        return "Shift";
    case 17:
        return "Control";
    case 18:
        return "Alt";
    case 19:
        return "Pause";
    case 27:
        return "Escape";
    case 32:
        return "Space";
    case 33:
        return "Page Up";
    case 34:
        return "Page Down";
    case 35:
        return "End";
    case 36:
        return "Home";
    case 37:
        return "Left";
    case 38:
        return "Up";
    case 39:
        return "Right";
    case 40:
        return "Down";
    case 45:
        return "Insert";
    case 46:
        return "Delete";
    case 106:
        return "Keypad *";
    case 107:
        return "Keypad +";
    case 109:
        return "Keypad -";
    case 110:
        return "Keypad .";
    case 111:
        return "Keypad /";
    default:
        return "Key " + std::to_string(code);
    }
}

std::string mouse_name(int number)
{
    static const char *const local[] = {"Left Button",     "Right Button",  "Middle Button",
                                        "No Button",       "Left Pressed",  "Right Pressed",
                                        "Middle Pressed",  "Left Released", "Right Released",
                                        "Middle Released", "Mouse Enter",   "Mouse Leave"};
    static const char *const global[] = {
        "Global Left Button",   "Global Right Button",   "Global Middle Button",
        "Global Left Pressed",  "Global Right Pressed",  "Global Middle Pressed",
        "Global Left Released", "Global Right Released", "Global Middle Released"};
    if (number >= 0 && number < 12)
        return local[number];
    if (number >= 50 && number < 59)
        return global[number - 50];
    if (number == 60)
        return "Mouse Wheel Up";
    if (number == 61)
        return "Mouse Wheel Down";
    // Joysticks 1 and 2: the four directions, then the buttons.
    for (int stick = 1; stick <= 2; ++stick) {
        const int base = stick == 1 ? 16 : 31;
        const std::string name = "Joystick " + std::to_string(stick) + " ";
        static const char *const directions[] = {"Left", "Right", "Up", "Down"};
        if (number >= base && number < base + 4)
            return name + directions[number - base];
        if (number >= base + 5 && number < base + 13)
            return name + "Button " + std::to_string(number - base - 4);
    }
    return "Mouse " + std::to_string(number);
}

std::string other_name(int number)
{
    static const char *const first[] = {
        "Outside Room", "Intersect Boundary", "Game Start",    "Game End",    "Room Start",
        "Room End",     "No More Lives",      "Animation End", "End of Path", "No More Health"};
    if (number >= 0 && number < 10)
        return first[number];
    if (number >= 10 && number < 26)
        return "User Event " + std::to_string(number - 10);
    if (number == 30)
        return "Close Button";
    if (number >= 40 && number < 48)
        return "Outside View " + std::to_string(number - 40);
    if (number >= 50 && number < 58)
        return "Intersect Boundary View " + std::to_string(number - 50);
    switch (number) {
    case 60:
        return "Image Loaded";
    case 61:
        return "Sound Loaded";
    case 62:
        return "HTTP";
    case 63:
        return "Dialog";
    case 66:
        return "In-App Purchase";
    case 67:
        return "Cloud";
    case 68:
        return "Networking";
    case 69:
        return "Steam";
    case 70:
        return "Social";
    case 71:
        return "Push Notification";
    case 72:
        return "Save / Load";
    case 73:
        return "Audio Recording";
    case 74:
        return "Audio Playback";
    case 75:
        return "System";
    default:
        return "Other " + std::to_string(number);
    }
}

std::string draw_name(int number)
{
    switch (number) {
    case 0:
        return "Draw";
    case 64:
        return "Draw GUI";
    case 72:
        return "Draw Begin";
    case 73:
        return "Draw End";
    case 74:
        return "Draw GUI Begin";
    case 75:
        return "Draw GUI End";
    case 76:
        return "Pre-Draw";
    case 77:
        return "Post-Draw";
    default:
        return "Draw " + std::to_string(number);
    }
}

bool parse_int(std::string_view text, int &value)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                             text.back() == '\n'))
        text.remove_suffix(1);
    const char *end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && ptr == end;
}

// Sorted as GameMaker lists them; a stable sort keeps the collisions in the file's order.
void put_in_order(GameObject &object)
{
    std::stable_sort(object.events.begin(), object.events.end(),
                     [](const Event &a, const Event &b) {
                         if (a.type != b.type)
                             return a.type < b.type;
                         return a.type != event_type::collision && a.number < b.number;
                     });
}

// --- Studio

struct XmlDamage
{
    std::string message;
};

class StudioReader
{
public:
    explicit StudioReader(const std::string &shown) : shown_(shown) {}

    GameObject read(const pugi::xml_node &root, const std::string &name)
    {
        GameObject object;
        object.name = name;
        const std::string_view kind = root.name();
        if (kind == "timeline") {
            object.timeline = true;
            for (const pugi::xml_node &entry : root.children("entry")) {
                Event event;
                event.type = event_type::moment;
                event.number = number(entry.child("step"), "a timeline's <step>");
                for (const pugi::xml_node &holder : entry.children("event"))
                    actions(holder, event);
                object.events.push_back(std::move(event));
            }
            std::stable_sort(object.events.begin(), object.events.end(),
                             [](const Event &a, const Event &b) { return a.number < b.number; });
            return object;
        }
        if (kind != "object")
            throw XmlDamage{"not a GameMaker object or timeline (its root is <" +
                            std::string(kind) + ">)"};
        object.sprite = resource(root.child("spriteName"));
        object.parent = resource(root.child("parentName"));
        object.mask = resource(root.child("maskName"));
        object.solid = flag(root.child("solid"));
        object.visible = !root.child("visible") || flag(root.child("visible"));
        object.persistent = flag(root.child("persistent"));
        if (const pugi::xml_node depth = root.child("depth"))
            object.depth = depth.child_value();
        for (const pugi::xml_node &events : root.children("events"))
            for (const pugi::xml_node &node : events.children("event")) {
                Event event;
                event.type = number_attribute(node, "eventtype");
                if (const pugi::xml_attribute other = node.attribute("ename"))
                    event.collision = other.value();
                else if (node.attribute("enumb"))
                    event.number = number_attribute(node, "enumb");
                actions(node, event);
                object.events.push_back(std::move(event));
            }
        put_in_order(object);
        return object;
    }

private:
    [[noreturn]] void fail(const pugi::xml_node &node, const std::string &what) const
    {
        throw XmlDamage{what + " at byte " + std::to_string(node.offset_debug())};
    }

    int number(const pugi::xml_node &node, const char *what) const
    {
        int value = 0;
        if (!node || !parse_int(node.child_value(), value))
            fail(node, std::string(what) + " is not a number");
        return value;
    }

    int number_or(const pugi::xml_node &node, int fallback) const
    {
        int value = 0;
        return node && parse_int(node.child_value(), value) ? value : fallback;
    }

    int number_attribute(const pugi::xml_node &node, const char *name) const
    {
        int value = 0;
        if (!parse_int(node.attribute(name).value(), value))
            fail(node, std::string("an event's ") + name + " is not a number");
        return value;
    }

    static bool flag(const pugi::xml_node &node)
    {
        const std::string_view text = node.child_value();
        return !text.empty() && text != "0";
    }

    static std::string resource(const pugi::xml_node &node)
    {
        const std::string_view text = node.child_value();
        return text == unset ? std::string() : std::string(text);
    }

    void actions(const pugi::xml_node &holder, Event &event) const
    {
        for (const pugi::xml_node &node : holder.children("action")) {
            LibAction action;
            action.library = number_or(node.child("libid"), 1);
            action.id = number(node.child("id"), "an action's <id>");
            action.kind = number_or(node.child("kind"), 0);
            action.use_relative = flag(node.child("userelative"));
            action.question = flag(node.child("isquestion"));
            action.use_apply_to = flag(node.child("useapplyto"));
            action.exe_type = number_or(node.child("exetype"), 0);
            action.function = node.child("functionname").child_value();
            action.code = node.child("codestring").child_value();
            if (const pugi::xml_node who = node.child("whoName"))
                action.who = who.child_value();
            action.relative = flag(node.child("relative"));
            action.negated = flag(node.child("isnot"));
            for (const pugi::xml_node &arguments : node.children("arguments"))
                for (const pugi::xml_node &a : arguments.children("argument")) {
                    Argument argument;
                    argument.kind = number(a.child("kind"), "an argument's <kind>");
                    // The value stands in the one other child: <string>, <object>, <sprite>...
                    for (const pugi::xml_node &child : a.children())
                        if (child.type() == pugi::node_element &&
                            std::strcmp(child.name(), "kind") != 0) {
                            argument.value = child.child_value();
                            break;
                        }
                    if (argument.kind != argument_kind::expression &&
                        argument.kind != argument_kind::string &&
                        argument.kind != argument_kind::both && argument.value == unset)
                        argument.value.clear();
                    action.arguments.push_back(std::move(argument));
                }
            event.actions.push_back(std::move(action));
        }
    }

    std::string shown_;
};

// --- GameMaker 8

struct BinaryDamage
{
    std::string message;
};

class BinaryReader
{
public:
    BinaryReader(std::string_view bytes, const Project &project) : bytes_(bytes), project_(project)
    {}

    GameObject read(bool timeline, const std::string &name)
    {
        GameObject object;
        object.name = name;
        object.timeline = timeline;
        u32(); // the resource's version
        if (timeline) {
            where_ = "the moments";
            const std::uint32_t moments = count_of(8);
            for (std::uint32_t m = 0; m < moments; ++m) {
                Event event;
                event.type = event_type::moment;
                event.number = i32();
                where_ = "the moment at step " + std::to_string(event.number);
                actions(event, object);
                object.events.push_back(std::move(event));
            }
            return object;
        }
        where_ = "the properties";
        object.sprite = slot_name(Kind::sprite, i32());
        object.solid = u32() != 0;
        object.visible = u32() != 0;
        object.depth = std::to_string(i32());
        object.persistent = u32() != 0;
        object.parent = slot_name(Kind::object, i32());
        object.mask = slot_name(Kind::sprite, i32());
        const std::uint32_t last_type = u32();
        if (last_type > 64)
            fail("a count of " + std::to_string(last_type + 1) + " event types");
        for (std::uint32_t type = 0; type <= last_type; ++type) {
            // Each type lists its events, ended by -1.
            while (true) {
                where_ = "the events of type " + std::to_string(type);
                const std::int32_t number = i32();
                if (number == -1)
                    break;
                Event event;
                event.type = static_cast<int>(type);
                if (event.type == event_type::collision)
                    event.collision = slot_name(Kind::object, number);
                else
                    event.number = number;
                where_ = "the event " + event_name(event);
                actions(event, object);
                object.events.push_back(std::move(event));
            }
        }
        put_in_order(object);
        return object;
    }

private:
    [[noreturn]] void fail(const std::string &what) const
    {
        throw BinaryDamage{"damaged in " + where_ + " at byte " + std::to_string(at_) +
                           " after its name and date" + ": " + what};
    }

    void need(std::size_t size) const
    {
        if (size > bytes_.size() - at_)
            fail("cut short (" + std::to_string(size) + " bytes wanted, " +
                 std::to_string(bytes_.size() - at_) + " left)");
    }

    std::uint32_t u32()
    {
        need(4);
        const auto *b = reinterpret_cast<const unsigned char *>(bytes_.data() + at_);
        at_ += 4;
        return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
               std::uint32_t(b[3]) << 24;
    }

    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }

    std::uint32_t count_of(std::size_t each)
    {
        const std::uint32_t count = u32();
        if (count > (bytes_.size() - at_) / each)
            fail("a count of " + std::to_string(count) + " with " +
                 std::to_string(bytes_.size() - at_) + " bytes left");
        return count;
    }

    std::string string()
    {
        const std::uint32_t size = u32();
        need(size);
        std::string text(bytes_.substr(at_, size));
        at_ += size;
        return project_.format == Format::gm80 ? from_windows_1252(text) : text;
    }

    // An index as the name of that kind's slot; below 0 is unset. A slot the file does not hold
    // keeps its number, so nothing is lost.
    std::string slot_name(Kind kind, std::int64_t index) const
    {
        if (index < 0)
            return {};
        const auto k = static_cast<std::size_t>(kind);
        if (k < project_.slot_names.size() &&
            static_cast<std::uint64_t>(index) < project_.slot_names[k].size() &&
            !project_.slot_names[k][std::size_t(index)].empty())
            return project_.slot_names[k][std::size_t(index)];
        return std::to_string(index);
    }

    static std::optional<Kind> resource_kind(int argument)
    {
        switch (argument) {
        case argument_kind::sprite:
            return Kind::sprite;
        case argument_kind::sound:
            return Kind::sound;
        case argument_kind::background:
            return Kind::background;
        case argument_kind::path:
            return Kind::path;
        case argument_kind::script:
            return Kind::script;
        case argument_kind::object:
            return Kind::object;
        case argument_kind::room:
            return Kind::room;
        case argument_kind::font:
            return Kind::font;
        case argument_kind::timeline:
            return Kind::timeline;
        default:
            return std::nullopt;
        }
    }

    void actions(Event &event, const GameObject &)
    {
        u32(); // the list's version
        const std::uint32_t count = count_of(64);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::string where = where_;
            where_ += ", action " + std::to_string(i + 1);
            LibAction action;
            u32(); // the action's version
            action.library = i32();
            action.id = i32();
            action.kind = i32();
            action.use_relative = u32() != 0;
            action.question = u32() != 0;
            action.use_apply_to = u32() != 0;
            action.exe_type = i32();
            action.function = string();
            action.code = string();
            const std::uint32_t used = u32();
            const std::uint32_t kinds = count_of(4);
            if (used > kinds)
                fail(std::to_string(used) + " arguments used of " + std::to_string(kinds));
            std::vector<int> argument_kinds;
            for (std::uint32_t k = 0; k < kinds; ++k)
                argument_kinds.push_back(i32());
            const std::int32_t who = i32();
            action.who = who == -1 ? "self" : who == -2 ? "other" : slot_name(Kind::object, who);
            action.relative = u32() != 0;
            const std::uint32_t values = count_of(4);
            for (std::uint32_t v = 0; v < values; ++v) {
                std::string value = string();
                if (v >= used || v >= kinds)
                    continue;
                Argument argument;
                argument.kind = argument_kinds[v];
                if (const auto kind = resource_kind(argument.kind)) {
                    int index = 0;
                    argument.value = parse_int(value, index) ? slot_name(*kind, index) : value;
                } else {
                    argument.value = std::move(value);
                }
                action.arguments.push_back(std::move(argument));
            }
            action.negated = u32() != 0;
            event.actions.push_back(std::move(action));
            where_ = where;
        }
    }

    std::string_view bytes_;
    const Project &project_;
    std::size_t at_ = 0;
    std::string where_ = "the header";
};

} // namespace

ActionRole role_of(const LibAction &action)
{
    if (action.question)
        return ActionRole::question;
    switch (action.kind) {
    case action_kind::repeat:
        return ActionRole::repeat;
    case action_kind::else_:
        return ActionRole::else_;
    case action_kind::begin_block:
        return ActionRole::begin_block;
    case action_kind::end_block:
        return ActionRole::end_block;
    default:
        return ActionRole::statement;
    }
}

std::string event_name(const Event &event)
{
    switch (event.type) {
    case event_type::moment:
        return "Step " + std::to_string(event.number);
    case event_type::create:
        return "Create";
    case event_type::destroy:
        return "Destroy";
    case event_type::alarm:
        return "Alarm " + std::to_string(event.number);
    case event_type::step:
        return event.number == 1   ? "Begin Step"
               : event.number == 2 ? "End Step"
               : event.number == 0 ? "Step"
                                   : "Step " + std::to_string(event.number);
    case event_type::collision:
        return "Collision with " + event.collision;
    case event_type::keyboard:
        return "Keyboard: " + key_name(event.number);
    case event_type::mouse:
        return mouse_name(event.number);
    case event_type::other:
        return other_name(event.number);
    case event_type::draw:
        return draw_name(event.number);
    case event_type::key_press:
        return "Key Press: " + key_name(event.number);
    case event_type::key_release:
        return "Key Release: " + key_name(event.number);
    case event_type::trigger:
        return "Trigger " + std::to_string(event.number);
    default:
        return "Event " + std::to_string(event.type) + "/" + std::to_string(event.number);
    }
}

ObjectRead read_studio_object(std::string_view xml, const std::string &name,
                              const std::string &shown)
{
    try {
        pugi::xml_document document;
        // Line ends kept as stored: a code action's CRLF is the author's.
        const pugi::xml_parse_result parsed =
            document.load_buffer(xml.data(), xml.size(), pugi::parse_default & ~pugi::parse_eol);
        if (!parsed)
            return {std::nullopt, shown + ": not well-formed XML at byte " +
                                      std::to_string(parsed.offset) + ": " + parsed.description()};
        const pugi::xml_node root = document.document_element();
        if (!root)
            return {std::nullopt, shown + ": not a GameMaker object or timeline (no element)"};
        return {StudioReader(shown).read(root, name), {}};
    } catch (const XmlDamage &damage) {
        return {std::nullopt, shown + ": " + damage.message};
    } catch (const std::bad_alloc &) {
        return {std::nullopt, shown + ": not enough memory to read it"};
    }
}

std::string object_name_of_file(const std::filesystem::path &file)
{
    std::string name = display(file.filename());
    for (const char *end : {".object.gmx", ".timeline.gmx"}) {
        const std::size_t size = std::strlen(end);
        if (name.size() > size && name.compare(name.size() - size, size, end) == 0)
            return name.substr(0, name.size() - size);
    }
    return name;
}

std::optional<std::string> read_object_bytes(const std::filesystem::path &file, std::string &error)
{
    try {
        return read_file(file, max_file_bytes, error);
    } catch (const std::bad_alloc &) {
        error = display(file) + ": not enough memory to read it";
        return std::nullopt;
    }
}

ObjectRead read_studio_object_file(const std::filesystem::path &file)
{
    std::string error;
    const std::optional<std::string> bytes = read_object_bytes(file, error);
    if (!bytes)
        return {std::nullopt, error};
    return read_studio_object(*bytes, object_name_of_file(file), display(file));
}

ObjectRead read_gm8_object_body(std::string_view body, bool timeline, const std::string &name,
                                const Project &project, const std::string &shown)
{
    const std::string what = std::string(timeline ? "timeline " : "object ") + name;
    try {
        return {BinaryReader(body, project).read(timeline, name), {}};
    } catch (const BinaryDamage &damage) {
        return {std::nullopt, shown + ": " + what + ": " + damage.message};
    } catch (const std::bad_alloc &) {
        return {std::nullopt, shown + ": " + what + ": not enough memory to read it"};
    }
}

ObjectRead read_object(const Project &project, std::size_t index)
{
    if (index >= project.resources.size() || (project.resources[index].kind != Kind::object &&
                                              project.resources[index].kind != Kind::timeline))
        return {std::nullopt, "not an object or a timeline of the project"};
    const Resource &r = project.resources[index];
    if (project.format == Format::studio1) {
        if (!r.note.empty())
            return {std::nullopt, r.name + ": " + r.note};
        ObjectRead read = read_studio_object_file(project.folder / r.file);
        if (read.object)
            read.object->name = r.name;
        return read;
    }
    if (index >= project.bodies.size())
        return {std::nullopt, "the block of " + r.name + " was not read"};
    return read_gm8_object_body(project.bodies[index], r.kind == Kind::timeline, r.name, project,
                                display(project.file));
}

RoomRead read_room_code(const Project &project, std::size_t index)
{
    RoomRead read;
    if (index >= project.resources.size() || project.resources[index].kind != Kind::room) {
        read.error = "not a room of the project";
        return read;
    }
    const Resource &r = project.resources[index];
    if (project.format != Format::studio1) {
        if (index >= project.bodies.size())
            return read;
        // Version 541: the caption, ten numbers (size, snap, grid, speed, persistent and the
        // background's colour), then the creation code.
        const std::string_view body = project.bodies[index];
        std::size_t at = 0;
        auto u32 = [&](std::uint32_t &value) {
            if (body.size() - at < 4)
                return false;
            const auto *b = reinterpret_cast<const unsigned char *>(body.data() + at);
            value = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
                    std::uint32_t(b[3]) << 24;
            at += 4;
            return true;
        };
        auto string = [&](std::string &text) {
            std::uint32_t size = 0;
            if (!u32(size) || size > body.size() - at)
                return false;
            text = std::string(body.substr(at, size));
            at += size;
            return true;
        };
        std::uint32_t version = 0, ignored = 0;
        std::string caption, code;
        bool ok = u32(version) && version == 541 && string(caption);
        for (int i = 0; ok && i < 9; ++i)
            ok = u32(ignored);
        if (ok && string(code)) {
            if (project.format == Format::gm80)
                code = from_windows_1252(code);
            read.pieces.push_back({"creation code", std::move(code)});
        } else if (version == 541) {
            read.error =
                display(project.file) + ": room " + r.name + ": cut short before its creation code";
        }
        return read;
    }
    if (!r.note.empty()) {
        read.error = r.name + ": " + r.note;
        return read;
    }
    const std::filesystem::path file = project.folder / r.file;
    std::string error;
    std::optional<std::string> bytes;
    try {
        bytes = read_file(file, max_file_bytes, error);
        if (!bytes) {
            read.error = error;
            return read;
        }
        pugi::xml_document document;
        const pugi::xml_parse_result parsed = document.load_buffer(
            bytes->data(), bytes->size(), pugi::parse_default & ~pugi::parse_eol);
        if (!parsed) {
            read.error = display(file) + ": not well-formed XML at byte " +
                         std::to_string(parsed.offset) + ": " + parsed.description();
            return read;
        }
        const pugi::xml_node room = document.child("room");
        read.pieces.push_back({"creation code", room.child("code").child_value()});
        for (const pugi::xml_node &instance : room.child("instances").children("instance"))
            if (const std::string code = instance.attribute("code").value(); !code.empty())
                read.pieces.push_back(
                    {"creation code of instance " + std::string(instance.attribute("name").value()),
                     code});
    } catch (const std::bad_alloc &) {
        read.error = display(file) + ": not enough memory to read it";
    }
    return read;
}

namespace {

bool is_regular_file(const std::string &path)
{
    std::error_code failed;
    return std::filesystem::is_regular_file(std::filesystem::u8path(path), failed);
}

} // namespace

ObjectRead open_object(const std::string &argument)
{
    if (is_regular_file(argument) && !looks_like_project(argument))
        return read_studio_object_file(std::filesystem::u8path(argument));
    const std::size_t colon = argument.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == argument.size())
        return {std::nullopt,
                is_regular_file(argument)
                    ? argument + " is a project: name the object as PROJECT:NAME"
                    : "cannot read " + argument +
                          ": not an object's file, nor PROJECT:NAME of a project's object"};
    const std::string path = argument.substr(0, colon);
    const std::string name = argument.substr(colon + 1);
    if (!looks_like_project(path))
        return {std::nullopt, "cannot read " + argument + ": " + path + " is not a project"};
    const Opened opened = open_project(path);
    if (!opened.project)
        return {std::nullopt, opened.error};
    for (const Kind kind : {Kind::object, Kind::timeline})
        if (const auto index = find_resource(*opened.project, kind, name))
            return read_object(*opened.project, *index);
    return {std::nullopt, path + " has no object or timeline named " + name};
}

std::optional<std::size_t> find_resource(const Project &project, Kind kind, std::string_view name)
{
    for (std::size_t i = 0; i < project.resources.size(); ++i)
        if (project.resources[i].kind == kind && project.resources[i].name == name)
            return i;
    return std::nullopt;
}

} // namespace tessavo::project
