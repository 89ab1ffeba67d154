// Create
hp = 3;
score += 10;
alarm[3] = room_speed;
scr_init(0, 0, 0, 0, 0);
action_move("000010001", 4);
motion_set(direction+90, speed+2);

// Destroy
instance_create(x, y, obj_spark);
new_object = instance_create(x, y, obj_spark);
with(new_object) motion_set(random(360), 4);

// Alarm 0
//restart the alarm
alarm[0] = 30;

// Alarm 3
instance_destroy()

// Step
if hp > 0
move_bounce_solid(true);
else
{
hp -= 1;
if (hp < 0) hp = 0;
}
if not (x < room_width)
{
mp_linear_step(mouse_x, mouse_y, 4, true);
mp_potential_step(obj_goal.x, obj_goal.y, 2, false);
}
repeat(3)
{
sprite_index = spr_player;
image_index = 0;
image_speed = 1;
image_xscale = -2;
image_yscale = -2;
image_angle = 45;
}
exit;

// Begin Step
if show_question("Quit?") == true
game_end();
else
game_restart();

// End Step
if (room_next(room)>-1)
room_goto_next();
else
room_restart();

// Collision with obj_wall
with(other) instance_destroy()
with(obj_wall) {
image_blend = c_red;
image_alpha = 0.5;
}
with (other) {
instance_destroy();
}

// Collision with obj_coin
room_goto(rm_level2);

// Keyboard: Left
if not position_meeting(x+-4, y+0, obj_wall)
{
x += -4;
y += 0;
}
sound_loop(snd_step);
action_move("000100000", 4);

// Left Button
/* unclosed comment
x = 1;*/ // closed here: the code action ends inside a /* comment, and GameMaker compiles each action alone

// Mouse Wheel Up
msg = "unclosed" // closed here: the code action ends inside a string, and GameMaker compiles each action alone

// Game Start
global.level = 1;

// Room Start
// Library action 1/999, Relative
// (GameMaker runs it with argument_relative true)
action_unknown_thing(1, 'a"b', snd_jump);

// User Event 2
// Library action 1/500
draw_self();

// Draw
draw_set_color(c_lime);
draw_set_font(fnt_score);
draw_set_halign(fa_center);
draw_text_transformed(8, 8, 'Score: ' + string(score), 1, 1, 0);
draw_line(0, 0, x, y);
draw_ellipse_color(0, 0, 32, 32, c_white, c_black, false);
draw_text(x, y-16, hp);

// Draw GUI
if hp == 3
{ // nothing follows the question in the event
}

// Key Press: Space
motion_set(direction, 0);

// Key Release: Space
// Library action 1/601
action_execute_script(-1, 0, 0, 0, 0, 0);
