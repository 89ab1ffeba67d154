#pragma once
// Every action of every palette page, in id order, and the seven pages. Built once on first use.

#include "action.h"

#include <string>
#include <string_view>
#include <vector>

namespace tessavo::actions {

const std::vector<Action> &all_actions();
const std::vector<Page> &all_pages();

const Action *find_action(int id);
// The id as digits, or the name as on the tile compared case-insensitively.
const Action *find_action(std::string_view id_or_name);
// The page whose id range holds id (base_id .. base_id + 99), or nullptr.
const Page *page_of(int id);

// A field's label as messages name it: without surrounding blanks and a trailing colon
// ("  new score: " -> "new score").
std::string_view field_label(std::string_view label);
// The name a field is called by on the command line: its label as above, in lower case.
std::string field_key(std::string_view label);

// `text` without the blanks (spaces, tabs, line ends) at either end.
std::string_view trimmed(std::string_view text);
// Equal but for ASCII case: names and entries are English, and a byte of a UTF-8 sequence is left
// alone.
bool same_ignoring_case(std::string_view a, std::string_view b);

// Image-list names of an action's tile picture and of its dialog icon.
std::string tile_picture(const Action &action);
std::string icon_picture(const Action &action);

} // namespace tessavo::actions
