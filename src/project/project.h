#pragma once

// A GameMaker project as the editor sees it: its resources in the order of the project's tree,
// the folders of that tree, its constants and, for each script, the arguments its first line
// names. Read from GameMaker: Studio 1.x (NAME.project.gmx) and from GameMaker 8.0 / 8.1 (.gmk,
// .gm81). Qt-free and standard C++ only, so it builds wherever the editor does. Readers never
// write, and report every problem as a value: nothing here throws across the API.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessavo::project {

// In the order GameMaker: Studio lists its groups, which is also the order of the columns in a
// listing sorted by kind.
enum class Kind
{
    sprite,
    sound,
    background,
    path,
    script,
    shader,
    font,
    timeline,
    object,
    room,
};

// The kind's name, singular and lower case ("sprite", "timeline").
std::string_view kind_name(Kind kind);

enum class Format
{
    studio1, // GameMaker: Studio 1.x, NAME.project.gmx and the folders beside it
    gm80,    // GameMaker 8.0, .gmk (version 800)
    gm81,    // GameMaker 8.1, .gm81 (version 810)
};

struct Resource
{
    Kind kind = Kind::sprite;
    std::string name;
    // The tree's folders from below the kind's top group down to the resource; empty at the top.
    std::vector<std::string> folders;
    // Studio: the resource's file, relative to the project's folder. Empty for GameMaker 8,
    // whose resources live inside the one file.
    std::filesystem::path file;
    // Why the resource could not be read as it should (its file is missing, say); it is listed
    // all the same. Empty when all is well.
    std::string note;
    // Scripts: the names in the first line's `/// NAME(a, b, c)`, in order; empty without one.
    std::vector<std::string> arguments;
};

struct Constant
{
    std::string name;
    std::string value; // as written: GML text, not evaluated
};

// A Studio configuration (Configs/NAME.config.gmx) with the constants it sets.
struct Configuration
{
    std::string name;
    std::filesystem::path file; // relative to the project's folder
    std::vector<Constant> constants;
    std::string note; // as Resource::note
};

struct Project
{
    Format format = Format::studio1;
    // The file read (NAME.project.gmx, the .gmk or .gm81) and the folder paths are relative to.
    std::filesystem::path file;
    std::filesystem::path folder;
    std::vector<Resource> resources; // in tree order
    std::vector<Constant> constants;
    std::vector<Configuration> configurations;

    // GameMaker 8 keeps the scripts' code inside the file, so it is read with the file; one entry
    // per resource, empty for those that are not scripts. Use script_code() rather than this.
    std::vector<std::string> code;
    // GameMaker 8 also keeps objects, timelines and rooms in the file: what each one's block holds
    // after its name and date, one entry per resource as `code`. Use read_object() (object.h).
    std::vector<std::string> bodies;
    // GameMaker 8's events and actions name resources by slot: each kind's names by slot (an
    // empty slot empty), indexed by Kind.
    std::vector<std::vector<std::string>> slot_names;
};

// A project, or why there is none: one line naming the file and, for a damaged file, the place
// ("cut short in the scripts, slot 3, at byte 1234").
struct Opened
{
    std::optional<Project> project;
    std::string error;
};

// Reads the project at `path`: a NAME.project.gmx, a folder holding exactly one, a .gmk or a
// .gm81 (by the file's name; a GameMaker 8 file is then recognised by its contents).
Opened open_project(const std::filesystem::path &path);

// The readers behind open_project.
Opened read_studio1(const std::filesystem::path &project_gmx);
Opened read_gm8(const std::filesystem::path &file);
// A GameMaker 8 file already in memory; `shown` names it in messages.
Opened read_gm8_bytes(std::string_view bytes, const std::filesystem::path &shown);

// True when open_project would take `path` for a project rather than for a single script.
bool looks_like_project(const std::filesystem::path &path);

struct Code
{
    std::optional<std::string> text;
    std::string error;
};

// The code of project.resources[index], a script: read from its file for Studio (only now), kept
// from the file for GameMaker 8. The text is as stored, line ends and all; GameMaker 8.0's
// Windows-1252 already turned into UTF-8.
Code script_code(const Project &project, std::size_t index);

// The argument names a script's first line gives: `/// scr_move(x, y, speed)` gives x, y, speed;
// anything else gives none. A byte-order mark and a CR before the line end are passed over.
std::vector<std::string> script_arguments(std::string_view first_line);

} // namespace tessavo::project
