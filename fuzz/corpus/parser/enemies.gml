#define scr_enemy_state
// A small state machine for an enemy: 0 patrol, 1 chase, 2 flee.
switch (state)
{
    case 0:
        if (distance_to_object(obj_player) < 120) state = 1;
        if (!place_free(x + hspeed * 4, y)) hspeed = -hspeed;
        break;
    case 1:
        move_towards_point(obj_player.x, obj_player.y, 3);
        if (hp < max_hp div 4) state = 2;
        break;
    case 2:
        direction = point_direction(obj_player.x, obj_player.y, x, y);
        speed = 4;
        if hp >= max_hp div 2 state = 0
        break;
    default:
        state = 0;
}

#define scr_enemy_hurt
// argument0: the damage; argument1: the instance that hit.
hp -= argument0;
flash = 5;
if (hp <= 0) {
    effect_create_above(ef_explosion, x, y, 1, c_orange);
    with (argument1) score += other.points;
    instance_destroy();
    exit;
}
(argument1).hits += 1;

#define scr_nearest_alive
// The nearest enemy that still has hit points, or noone.
var best, best_dist, d;
best = noone;
best_dist = 100000;
with (obj_enemy) {
    if (hp > 0) {
        d = point_distance(x, y, other.x, other.y);
        if (d < best_dist) {
            best_dist = d;
            best = id;
        }
    }
}
return best;

#define scr_spawn_wave
// Creates argument0 enemies at random places on the room's edge.
var i, side, inst;
i = 0;
while (i < argument0) {
    side = irandom(3);
    switch side begin
        case 0: inst = instance_create(random(room_width), -16, obj_enemy); break;
        case 1: inst = instance_create(room_width + 16, random(room_height), obj_enemy); break;
        case 2: inst = instance_create(random(room_width), room_height + 16, obj_enemy); break;
        default: inst = instance_create(-16, random(room_height), obj_enemy);
    end
    inst.hp = 3 + global.wave;
    inst.state = 0;
    i += 1;
}
global.wave += 1;

#define scr_blink
// Toggles visibility every argument0 steps while argument1 is true.
if (argument1) {
    if ((current_time div (argument0 * 16)) mod 2 == 0) visible = false else visible = true;
} else visible = true;
