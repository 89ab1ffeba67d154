#pragma once

// Every name a project gives (its resources, scripts and constants) and where its scripts use
// them: what completion, hover, call tips, "go to the definition" and "find the uses" look up.
// Built once from a Project, off the thread that shows it; then only read, from any thread.
// Qt-free.

#include "gml/parser.h"
#include "project/project.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tessavo::project {

// What a name is: a resource of a kind (the same numbers as Kind), or a constant.
enum class NameKind : std::uint8_t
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
    constant,
};

// "object", "constant": as the listing of --resources writes it.
std::string_view name_kind_name(NameKind kind);
inline NameKind name_kind(Kind kind)
{
    return static_cast<NameKind>(kind);
}

struct Name
{
    std::string name;
    NameKind kind = NameKind::sprite;
    // Resources: the index in Project::resources; constants: none.
    static constexpr std::size_t no_resource = static_cast<std::size_t>(-1);
    std::size_t resource = no_resource;
    // Resources: the tree folders joined with '/' ("Enemies/Bats"); constants of a
    // configuration: the configuration's name; empty otherwise.
    std::string folder;
    // Constants: the value as written.
    std::string value;
    // Scripts: the first line after its "///", trimmed ("scr_move(x, y, speed)"); empty when the
    // script has none.
    std::string doc;
    // Scripts: the argument names that line gives.
    std::vector<std::string> arguments;
    // Scripts: the arguments a call must give, when the code uses argument0..argumentN and
    // neither argument_count nor argument[...] (N + 1); -1 when the count is not known.
    int counted_arguments = -1;
};

// A place in a script: `script` is the index in NameIndex::scripts().
struct Use
{
    std::uint32_t script = 0;
    std::uint32_t line = 1;   // 1-based
    std::uint32_t column = 1; // 1-based, in characters
    std::size_t offset = 0;   // bytes from the start of the script's code
};

struct ScriptText
{
    std::size_t resource = 0; // the index in Project::resources
    std::string name;
    // Studio: the script's file (the project's folder joined with its path); GameMaker 8: none.
    std::filesystem::path file;
    std::string code;
    std::string error; // why the code could not be read; the code is then empty
};

class NameIndex
{
public:
    NameIndex() = default;
    // Moved, never copied: counted_scripts() points into the index's own strings.
    NameIndex(NameIndex &&) = default;
    NameIndex &operator=(NameIndex &&) = default;
    NameIndex(const NameIndex &) = delete;
    NameIndex &operator=(const NameIndex &) = delete;
    // Reads every script's code (from its file, for Studio) and finds the uses of the project's
    // names in it. `cancel`, when given, is polled between scripts; a cancelled build returns
    // what it has.
    static NameIndex build(const Project &project, const std::atomic<bool> *cancel = nullptr);

    // Sorted by name (then kind); a name two resources share is there twice.
    const std::vector<Name> &names() const { return names_; }
    // The first entry named exactly `name`, or null.
    const Name *find(std::string_view name) const;
    // The entries whose names start with `prefix` (case-sensitive, as GML names are).
    std::span<const Name> starting_with(std::string_view prefix) const;

    const std::vector<ScriptText> &scripts() const { return scripts_; }
    // Where the scripts use `name`, in script and text order, outside comments and strings and
    // not behind a "." (obj.x is the instance's x). Kept from the build for the project's own
    // names; any other name is looked for now, through every script.
    std::vector<Use> uses_of(std::string_view name) const;

    // The counted scripts (Name::counted_arguments) for the check, sorted by name; their names
    // and argument lists point into this index.
    std::span<const gml::CountedScript> counted_scripts() const { return counted_; }
    // The names of all of the project's scripts, for CheckOptions::scripts.
    std::span<const std::string_view> script_names() const { return script_names_; }

private:
    std::vector<Name> names_;
    std::vector<ScriptText> scripts_;
    // uses_ of names_[i] are uses_[use_start_[i] .. use_start_[i + 1]).
    std::vector<Use> uses_;
    std::vector<std::uint32_t> use_start_;
    std::vector<gml::CountedScript> counted_;
    std::vector<std::string> counted_lists_; // the argument lists counted_ points into
    std::vector<std::string_view> script_names_;
};

// Where `name` is used in `code`, as NameIndex::uses_of finds it (`script` is left 0).
std::vector<Use> uses_in(std::string_view code, std::string_view name);

} // namespace tessavo::project
