x = ;
with (other) { y += 1 }
#define two
return argument0 div 2;
