#define scr_string_pad
// Pads argument0 on the left with argument1 up to argument2 characters.
var s;
s = string(argument0);
while (string_length(s) < argument2) s = argument1 + s;
return s;

#define scr_time_text
// Seconds as "m:ss".
var secs;
secs = floor(argument0);
return string(secs div 60) + ":" + scr_string_pad(secs mod 60, "0", 2);

#define scr_word_count
// Counts the words of argument0, separated by blanks.
var i, n, in_word, ch;
n = 0;
in_word = false;
for (i = 1; i <= string_length(argument0); i += 1) {
    ch = string_char_at(argument0, i);
    if (ch == " ") {
        in_word = false;
    } else if (!in_word) {
        in_word = true;
        n += 1;
    }
}
return n;

#define scr_draw_outlined
/* Draws argument2 at argument0, argument1 in white with a black outline,
   one pixel wide. */
var dx, dy;
draw_set_color(c_black);
for (dx = -1; dx <= 1; dx += 1)
    for (dy = -1; dy <= 1; dy += 1)
        if (dx <> 0 or dy <> 0) draw_text(argument0 + dx, argument1 + dy, argument2);
draw_set_color(c_white);
draw_text(argument0, argument1, argument2);

#define scr_hex_color
// A colour from its parts: argument0 red, argument1 green, argument2 blue.
return (argument0 & $FF) | ((argument1 & $FF) << 8) | ((argument2 & $FF) << 16);

#define scr_flags_has
// True when bit argument1 of argument0 is set.
return (argument0 >> argument1) & 1 == 1;

#define scr_dialog
// Shows the lines of a conversation one after the other.
var i;
i = 0;
do {
    show_message(lines[i]);
    i += 1;
} until (i >= line_count || keyboard_check(vk_escape));
if (show_question("Again?")) scr_dialog(); else exit;
