/// scr_spawn(what, ...)
// scr_move(1) in a comment is no call
var i;
for (i = 1; i < argument_count; i += 1) scr_chase(argument[i]);
scr_move(argument0, 0);
show_message("scr_move(1)");
