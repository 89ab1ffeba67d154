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

// The name a field is called by on the command line: its label without surrounding blanks and a
// trailing colon, in lower case ("  new score: " -> "new score").
std::string field_key(std::string_view label);

// Image-list names of an action's tile picture and of its dialog icon.
std::string tile_picture(const Action &action);
std::string icon_picture(const Action &action);

} // namespace tessavo::actions
