#define scr_player_step
// Moves the player: left and right with the arrow keys, jumps from solid ground.
// argument0: the horizontal speed, argument1: the jump strength
var hsp, jump;
hsp = argument0
jump = argument1
if keyboard_check(vk_left) and place_free(x - hsp, y) then x -= hsp
if keyboard_check(vk_right) and place_free(x + hsp, y) then x += hsp
if (place_free(x, y + 1))
{
    gravity = 0.5;
    gravity_direction = 270;
}
else
{
    gravity = 0;
    if (keyboard_check_pressed(vk_up)) vspeed = -jump;
}
if (vspeed > 12) vspeed = 12;

#define scr_land
// Called in the collision event with a wall: stand on it instead of sinking in.
if vspeed > 0 and not place_free(x, y + vspeed) begin
    move_contact_solid(270, 12)
    vspeed = 0
end

#define scr_approach
// Returns argument0 moved towards argument1 by at most argument2.
if (argument0 < argument1) return min(argument0 + argument2, argument1);
return max(argument0 - argument2, argument1);

#define scr_sign
// -1, 0 or 1 with the sign of argument0.
if argument0 > 0 return 1
else if argument0 < 0 return -1
else return 0

#define scr_wrap_angle
// An angle in 0..359.
var a;
a = argument0 mod 360;
if (a < 0) a += 360;
return a;

#define scr_collect_coin
// Collision event of the player with a coin.
score += 10
sound_play(snd_coin)
with (other) instance_destroy()
if (instance_number(obj_coin) <= 1) {
    show_message('All coins collected!');
    room_goto_next();
}
