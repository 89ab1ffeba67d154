#pragma once

// GameMaker's library actions as the catalog's actions: a table from (library, id) to the
// catalog action and from each argument to a field, and the GML of any action of an event.
// Nothing is guessed: an action the table does not know, or whose arguments do not fit its row,
// stays a library action, shown by its number and written as the call GameMaker itself makes.

#include "object.h"

#include "actions/action.h"

#include <optional>
#include <string>
#include <vector>

namespace tessavo::project {

// Where one argument of a library action goes.
struct ArgumentSlot
{
    int kind = 0;   // the argument kind the action has there (argument_kind)
    int field = -1; // the catalog field it fills; toggles: Move Fixed's direction mask
    static constexpr int toggles = -2;
};

struct LibraryRow
{
    int id = 0;           // of library 1
    int catalog = 0;      // the catalog action's id
    const char *function; // <functionname>, empty for those without one
    int kind = 0;         // action_kind
    bool question = false;
    std::vector<ArgumentSlot> arguments;
};

// Every row of the table, by id.
const std::vector<LibraryRow> &library_rows();

struct MappedAction
{
    const actions::Action *action = nullptr;
    actions::Values values;
};

// True for an Execute Code action: its GML is its code.
bool is_code_action(const LibAction &action);
// The code of an Execute Code action.
const std::string &action_code(const LibAction &action);

// The catalog action the library action is, with its values; nullopt when the table does not
// know it or its arguments do not fit.
std::optional<MappedAction> map_action(const LibAction &action);

// The element GameMaker: Studio would store for a catalog action with these values, for the
// actions the table knows; nullopt for the others.
std::optional<LibAction> library_action(const actions::Action &action,
                                        const actions::Values &values);

// The listing's ACTION column: the catalog id, "code", or "1/NNN" for an unknown action.
std::string action_column(const LibAction &action);
// The tile's name, "Execute Code", or "Library action 1/NNN: function(arguments)".
std::string action_title(const LibAction &action);

// The GML of one action on its own, ending in a line end: a mapped action's emit_gml, an Execute
// Code action's code, an unknown action's call.
std::string action_gml(const LibAction &action);

} // namespace tessavo::project
