#pragma once

#include "output.h"

#include <string>
#include <vector>

namespace tessavo::cli {

// True for --object with --to-code or --to-actions.
bool wants_object_edit(const std::vector<std::string> &args);

// --object FILE --to-code EVENT | --to-actions EVENT: the whole file, converted, on `out` in the
// layout a save writes (the file itself is never written). FILE is a Studio .object.gmx or
// .timeline.gmx, or PROJECT:NAME of a Studio project. EVENT is TYPE:NUMBER as the file stores it
// (3:0, 2:1), TYPE:OBJECT for a collision (4:obj_wall), step:N of a timeline, or all. What could
// not be converted, and the lines of a code left as code, are noted on `err`, and the event or
// action stays as it was. Returns 0, 1 when something was left as it was, or 2 after one line on
// `err` when nothing is written (a bad argument, an unreadable file, no such event).
int object_edit_command(const std::vector<std::string> &args, Output &out, Output &err);

} // namespace tessavo::cli
