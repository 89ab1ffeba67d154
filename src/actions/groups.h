#pragma once
// The action tables of each palette group and the pages they sit on; catalog.cpp joins them.

#include "action.h"

#include <vector>

namespace tessavo::actions {

Page move_page();
std::vector<Action> move_motion_actions();
std::vector<Action> move_jump_actions();
std::vector<Action> move_path_actions();

} // namespace tessavo::actions
