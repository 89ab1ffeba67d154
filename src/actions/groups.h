#pragma once
// The action tables of each palette group and the pages they sit on; catalog.cpp joins them.

#include "action.h"

#include <vector>

namespace tessavo::actions {

Page move_page();
std::vector<Action> move_motion_actions();
std::vector<Action> move_jump_actions();
std::vector<Action> move_path_actions();

Page main1_page();
std::vector<Action> main1_object_actions();
std::vector<Action> main1_sprite_actions();
std::vector<Action> main1_sound_room_actions();

Page main2_page();
std::vector<Action> main2_timing_actions();
std::vector<Action> main2_message_actions();
std::vector<Action> main2_game_actions();

Page control_page();
std::vector<Action> control_question_actions();
std::vector<Action> control_flow_actions();
std::vector<Action> control_code_actions();

Page score_page();
std::vector<Action> score_actions();

Page extra_page();
std::vector<Action> extra_particle_actions();
std::vector<Action> extra_cd_cursor_actions();

Page draw_page();
std::vector<Action> draw_primitive_actions();
std::vector<Action> draw_setting_actions();

} // namespace tessavo::actions
