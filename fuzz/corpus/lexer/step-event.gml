// Step event of the player
var dx, dy;
dx = keyboard_check(vk_right) - keyboard_check(vk_left);
dy = keyboard_check(vk_down) - keyboard_check(vk_up);
if (dx != 0 or dy != 0)
{
    direction = point_direction(0, 0, dx, dy);
    speed = 4;
}
else speed = 0;

with (obj_enemy)
{
    if (distance_to_object(other) < 32) { instance_destroy(); score += 10; }
}

/* Draw the health bar
   above the sprite */
draw_healthbar(x - 16, y - 24, x + 16, y - 20, health, c_black, c_red, c_lime, 0, true, true);
draw_text(x, y, 'it''s ' + string(lives) + " lives");
for (i = 0; i < 10; i += 1) { arr[i] = $FF + i * 1.5; }
switch (global.mode) { case 1: exit; default: break; }
