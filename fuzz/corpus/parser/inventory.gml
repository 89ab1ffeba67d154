#define scr_inventory_init
// Makes an empty inventory of argument0 slots in global arrays.
var i;
globalvar inv_item, inv_count, inv_size;
inv_size = argument0;
for (i = 0; i < inv_size; i += 1)
{
    inv_item[i] = -1;
    inv_count[i] = 0;
}

#define scr_inventory_add
// Adds argument1 pieces of item argument0; returns false when there is no room.
var i, free_slot;
free_slot = -1;
for (i = 0; i < inv_size; i += 1) {
    if (inv_item[i] == argument0) {
        inv_count[i] += argument1;
        return true;
    }
    if (inv_item[i] = -1 && free_slot = -1) free_slot = i;
}
if (free_slot <> -1) {
    inv_item[free_slot] = argument0;
    inv_count[free_slot] = argument1;
    return true;
}
return false;

#define scr_inventory_draw
// Draws the inventory as a row of boxes at argument0, argument1.
var i, xx;
draw_set_color(c_white);
for (i = 0; i < inv_size; i += 1) {
    xx = argument0 + i * 36;
    draw_rectangle(xx, argument1, xx + 32, argument1 + 32, true);
    if (inv_item[i] != -1) {
        draw_sprite(spr_items, inv_item[i], xx + 16, argument1 + 16);
        if (inv_count[i] > 1) draw_text(xx + 20, argument1 + 20, string(inv_count[i]));
    }
}

#define scr_grid_get
// A two-index array kept by the calling instance: argument0 row, argument1 column.
return cells[argument0, argument1];

#define scr_grid_fill
// Fills the 8 x 8 grid of the calling instance with argument0.
var r, c;
r = 0;
repeat (8) {
    c = 0;
    repeat (8) {
        cells[r, c] = argument0;
        c += 1;
    }
    r += 1;
}
