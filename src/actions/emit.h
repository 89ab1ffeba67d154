#pragma once
// The one path from field values to GML text, shared by the dialog's Ok, the direct-insert tiles
// and the command line.

#include "action.h"

#include <string>

namespace tessavo::actions {

// The values a dialog shows when it opens.
Values default_values(const Action &action);

// The exact text to insert for `values`: the with-prefix, the optional block braces and the
// generated statements; for a direct-insert action its fixed text.
std::string emit_gml(const Action &action, const Values &values);

// What choosing entry `entry` of a choice field does: the field shows the entry's text and the
// generator will follow its index.
void choose(const Action &action, Values &values, int field, int entry);

} // namespace tessavo::actions
