#pragma once

// Turning an event's actions into code and code back into actions. To code: the actions become
// one Execute Code action holding their GML as the object's GML shows it. To actions: each piece
// of the code that a catalog action writes (read as the margin reads it) becomes that library
// action; the rest stays code, in Execute Code actions between them, as long as each of those
// compiles alone and GameMaker runs the actions as it ran the code.

#include "object.h"

#include "gml/builtins.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tessavo::project {

// An Execute Code action as GameMaker: Studio writes one, holding `code`.
LibAction code_action(std::string code);

struct CodeConversion
{
    std::optional<LibAction> action; // the Execute Code action; nullopt when refused
    std::string error;               // why it was refused
    bool unchanged = false;          // the range was one Execute Code action already
};

// actions [first, first + count) of `event` as one Execute Code action, its code the GML of those
// actions on their own, each "\n" written as `eol`. Refused when the range cuts a block or a
// question from what it governs, when a question before the range would govern the whole code
// instead of its first action, when an action's GML is not what GameMaker runs for it, and when
// a local (var) or an exit of one code action would reach the actions behind it.
CodeConversion to_code(const Event &event, std::size_t first, std::size_t count,
                       const std::string &eol = "\n");

// Lines of a code, counted from 1.
struct LineRange
{
    int first = 0, last = 0;
};

struct ActionsPlan
{
    // What takes the code action's place; empty when nothing of the code is an action.
    std::vector<LibAction> actions;
    // Lines of the code that stay code, in Execute Code actions of `actions`.
    std::vector<LineRange> code_lines;
    bool complete = false; // every statement became a library action
    std::string error;     // set when the code cannot be turned into actions at all
};

// The library actions the Execute Code action `action` holds; `dialect` is the GML its code is
// checked in; `followed`: other actions come behind it in its event (an exit in the code ends
// only the code, an Exit Event action the event). Code declaring locals (var) is not split, as
// each code action has its own.
ActionsPlan to_actions(const LibAction &action, gml::Dialect dialect, bool followed = false);

// Valid nesting, as GameMaker runs an event: each Else behind a question and what it governs,
// each End Block behind its Start Block, nothing left waiting at the end. The index of the first
// action that breaks it, or nullopt.
std::optional<std::size_t> nesting_fault(const std::vector<LibAction> &actions);

} // namespace tessavo::project
