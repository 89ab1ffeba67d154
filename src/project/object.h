#pragma once

// An object or a timeline as GameMaker keeps it: the object's properties, its events and each
// event's actions, every field of each action as the file has it. Read from GameMaker: Studio
// 1.x (.object.gmx, .timeline.gmx) and from GameMaker 8.0 / 8.1 files (the resource's block).
// Readers never write, and report every problem as a value.

#include "project.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessavo::project {

// GameMaker's argument kinds, as numbered in both file formats.
namespace argument_kind {
constexpr int expression = 0;
constexpr int string = 1;
constexpr int both = 2; // a string, or an expression when it starts with a quote
constexpr int boolean = 3;
constexpr int menu = 4;
constexpr int sprite = 5;
constexpr int sound = 6;
constexpr int background = 7;
constexpr int path = 8;
constexpr int script = 9;
constexpr int object = 10;
constexpr int room = 11;
constexpr int font = 12;
constexpr int color = 13;
constexpr int timeline = 14;
constexpr int font_string = 15;
} // namespace argument_kind

// GameMaker's action kinds (LibAction::kind).
namespace action_kind {
constexpr int normal = 0;
constexpr int begin_block = 1;
constexpr int end_block = 2;
constexpr int else_ = 3;
constexpr int exit = 4;
constexpr int repeat = 5;
constexpr int variable = 6;
constexpr int code = 7;
} // namespace action_kind

struct Argument
{
    int kind = argument_kind::expression;
    // As stored; a resource as its name (GameMaker 8 stores the slot, turned into the name), an
    // unset one empty.
    std::string value;
};

// One action of an event, all of its fields.
struct LibAction
{
    int library = 1; // <libid>
    int id = 0;
    int kind = action_kind::normal;
    bool use_relative = false;
    bool question = false;
    bool use_apply_to = false;
    int exe_type = 0; // 0 none, 1 the function, 2 the code string
    std::string function;
    std::string code;
    // Applies to: "self", "other" or an object's name.
    std::string who = "self";
    bool relative = false;
    bool negated = false; // <isnot>
    std::vector<Argument> arguments;
};

// GameMaker's event types (Event::type); a timeline's steps have `moment`.
namespace event_type {
constexpr int create = 0;
constexpr int destroy = 1;
constexpr int alarm = 2;
constexpr int step = 3;
constexpr int collision = 4;
constexpr int keyboard = 5;
constexpr int mouse = 6;
constexpr int other = 7;
constexpr int draw = 8;
constexpr int key_press = 9;
constexpr int key_release = 10;
constexpr int trigger = 11;
constexpr int moment = -1;
} // namespace event_type

struct Event
{
    int type = event_type::create;
    int number = 0;        // the key, the alarm, the kind of step or draw; a moment's step
    std::string collision; // a collision's other object
    std::vector<LibAction> actions;
};

// What an action is to the nesting of its event: a question, a Repeat or an Else governs the
// next action or block.
enum class ActionRole
{
    statement,
    question,
    repeat,
    else_,
    begin_block,
    end_block,
};
ActionRole role_of(const LibAction &action);

struct GameObject
{
    std::string name;
    bool timeline = false;
    // Unset: empty.
    std::string sprite, parent, mask;
    bool solid = false;
    bool visible = true;
    bool persistent = false;
    std::string depth = "0";
    // In GameMaker's order (by type, then number; collisions as the file has them).
    std::vector<Event> events;
};

// The event as GameMaker names it: "Step", "Begin Step", "Alarm 3", "Collision with obj_wall",
// "Key Press: Space", "Room Start", "User Event 2", "Draw GUI"; a timeline's "Step 10".
std::string event_name(const Event &event);

// An object or a timeline, or why there is none: one line naming the file and the place.
struct ObjectRead
{
    std::optional<GameObject> object;
    std::string error;
};

// A Studio .object.gmx or .timeline.gmx already in memory (by its root element); `name` as the
// file names it.
ObjectRead read_studio_object(std::string_view xml, const std::string &name,
                              const std::string &shown);
// ... or from its file.
ObjectRead read_studio_object_file(const std::filesystem::path &file);
// "obj_player" of objects/obj_player.object.gmx (and of a .timeline.gmx).
std::string object_name_of_file(const std::filesystem::path &file);
// An object's or a timeline's file, as its readers take it in: nullopt with `error` (naming the
// file) when it cannot be read, is too large, or there is no memory for it.
std::optional<std::string> read_object_bytes(const std::filesystem::path &file, std::string &error);

// project.resources[index], an object or a timeline of any project.
ObjectRead read_object(const Project &project, std::size_t index);

// `argument` read: an .object.gmx or .timeline.gmx, or PROJECT:NAME for an object or timeline
// of any project (game.gm81:obj_player, demo.gmx:tl_intro).
ObjectRead open_object(const std::string &argument);

// The resource of that kind and name in the project, or nullopt.
std::optional<std::size_t> find_resource(const Project &project, Kind kind, std::string_view name);

// A room's code: its creation code and each instance's, with what to call it in messages
// ("creation code", "creation code of instance inst_1A2B").
struct RoomCode
{
    std::string what;
    std::string code;
};

struct RoomRead
{
    std::vector<RoomCode> pieces;
    std::string error; // set when the room could not be read
};

// project.resources[index], a room. GameMaker 8: the room's own creation code only.
RoomRead read_room_code(const Project &project, std::size_t index);

// A GameMaker 8 object or timeline block after its name and date; `names` gives each kind's
// resources by slot, as the block names them by slot.
ObjectRead read_gm8_object_body(std::string_view body, bool timeline, const std::string &name,
                                const Project &project, const std::string &shown);

} // namespace tessavo::project
