// Step 0
action_move("111101111", 2);
repeat(2)
{
x += 1;
}

// Step 30
show_debug_message("thirty");
