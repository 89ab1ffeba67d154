#pragma once

// An event's actions as one piece of GML, nested as GameMaker runs them: a question, a Repeat or
// an Else governs the next action or block, and an Else pairs with the question before it.

#include "object.h"

#include <cstddef>
#include <string>
#include <vector>

namespace tessavo::project {

// The bytes of the event's text that one action wrote.
struct ActionSpan
{
    std::size_t action = 0; // its index in the event
    std::size_t begin = 0, end = 0;
};

struct EventGml
{
    std::string text;
    std::vector<ActionSpan> spans; // in text order, one per action
};

EventGml event_gml(const Event &event);

// Every event under a "// NAME" header, a blank line between events.
std::string object_gml(const GameObject &object);

// GameMaker compiles each Execute Code action on its own: a code that ends inside a block
// comment or a string is closed at its end, with a comment saying so, so that it cannot take in
// what follows. The code as it is otherwise.
std::string closed_code(const std::string &code);

} // namespace tessavo::project
