#pragma once

// Writing a GameMaker: Studio object or timeline back. The file as read is kept with the place of
// each event and action in it; a save copies the bytes of everything unchanged and writes only
// the events and actions that changed, in GameMaker's own layout, so that an object saved
// without a change is the file read, byte for byte, and a change shows in a diff as itself.

#include "object.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessavo::project {

// Bytes [begin, end) of the file. `lines`: from the start of the element's first line to behind
// the line end after it, as GameMaker writes one element a line; false for an element that
// shares a line with something else.
struct Place
{
    std::size_t begin = 0, end = 0;
    bool lines = false;
};

struct EventPlace
{
    Place element; // the <event>; a timeline's <entry>
    // Each action, in the order of the model's event.
    std::vector<Place> actions;
    // Where an action goes in an event without any: the start of the line of the last
    // </event>; npos when the event has no holder with an end tag (<event .../>).
    std::size_t empty_insert = std::string::npos;
    std::string indent; // the element's
};

// How a file escapes its text: GameMaker writes &amp; &lt; &gt; and leaves quotes as they are;
// a file that holds a raw '>' or escaped quotes is written its own way.
struct Escaping
{
    bool greater = true;
    bool quotes = false;
};

// An object or timeline as read from its file, kept for writing it back.
struct ObjectSource
{
    std::string text;  // the file's bytes
    GameObject object; // as read
    std::string eol;   // the line end the file uses ("\r\n" or "\n")
    Escaping escaping; // how its text is escaped
    // Parallel to object.events.
    std::vector<EventPlace> events;
    // Where a new event goes behind the last one: the start of the </events> line (the root's
    // end tag line for a timeline); npos when there is no such place (<events/>).
    std::size_t events_end = std::string::npos;
    // The empty <events/> of an object without events.
    std::optional<Place> events_empty;
    std::string event_indent; // of <event> (<entry>)
    // The text inside <spriteName>, <solid>, ... in this order: sprite, solid, visible, depth,
    // persistent, parent, mask; unset where the file lacks the element.
    std::vector<std::optional<Place>> properties;
};

struct SourceRead
{
    std::optional<ObjectSource> source;
    std::string error;
};

// A Studio .object.gmx or .timeline.gmx and the places in it. `name` and `shown` as for
// read_studio_object.
SourceRead read_object_source(std::string text, const std::string &name, const std::string &shown);
SourceRead read_object_source_file(const std::filesystem::path &file);

// The file's bytes with `edited` written over what was read: events and actions equal to what
// was read keep their bytes, the others are written in GameMaker's layout. Events are matched by
// type and number (a collision by its object); a new event goes behind the last one of its type,
// else before the first of a later type, else behind the last. The object's name and kind are
// the file's; an edited property is written in place when the file has its element.
std::string write_object(const ObjectSource &source, const GameObject &edited);

// One element as GameMaker: Studio writes it, starting with `indent` and each line ending in
// `eol`.
std::string action_element(const LibAction &action, const std::string &indent,
                           const std::string &eol, const Escaping &escaping = {});
std::string event_element(const Event &event, bool timeline, const std::string &indent,
                          const std::string &eol, const Escaping &escaping = {});

// True when the two actions hold the same fields.
bool same_action(const LibAction &a, const LibAction &b);

// --- Before a write

// What a file was when it was read: its size, time and a hash of its bytes.
struct FileStamp
{
    bool exists = false;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type time{};
    std::uint64_t hash = 0;
};

// The stamp of `bytes`, just read from `file`.
FileStamp stamp_of(const std::filesystem::path &file, std::string_view bytes);

// True when the file is not what `read` stamped: gone, or other bytes (a new time over the same
// bytes is no change). A file that cannot be read counts as changed.
bool changed_on_disk(const FileStamp &read, const std::filesystem::path &file);

// Where the backups of a project's files go: BACKUPS beside the project's file.
std::filesystem::path backup_folder(const std::filesystem::path &project_file);

struct Backup
{
    std::filesystem::path copy; // empty when none was made
    std::string error;          // set when the copy failed
};

// Copies `file` to FOLDER/NAME.N, N one above the highest there (from 1), then removes the
// oldest so that `keep` remain (at least 1). Meant for the first write of a session.
Backup back_up(const std::filesystem::path &file, const std::filesystem::path &folder,
               int keep = 5);

} // namespace tessavo::project
