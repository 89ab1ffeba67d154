#pragma once

#include "output.h"

#include "gml/parser.h"
#include "project/object.h"
#include "project/project.h"

#include <optional>
#include <string>
#include <vector>

namespace tessavo::cli {

// --object FILE [--as-gml]: FILE is an .object.gmx, a .timeline.gmx, or PROJECT:NAME for an
// object or timeline of any project (PROJECT.gm81:obj_player). Lists one action a line,
// EVENT<TAB>POSITION<TAB>ACTION<TAB>NAME, or writes the whole object as GML. False with `error`
// set when the object cannot be read or the output cannot be written.
bool object_command(const std::vector<std::string> &args, Output &out, std::string &error);

// For --check on a project: every Execute Code action of each object and timeline, and each
// room's creation code, checked with `options`; each message names the object, the event and
// the action. Problems reading go to `err`. Returns nullopt when `out` cannot be written, else
// whether any error was found; `unreadable` is set when something could not be read.
std::optional<bool> check_project_code(const project::Project &project, const std::string &shown,
                                       const gml::CheckOptions &options, Output &out, Output &err,
                                       bool &unreadable);

} // namespace tessavo::cli
