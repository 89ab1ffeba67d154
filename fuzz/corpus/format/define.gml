#define a
do { x -= 1 /* m */ } until (x<0)
with(other){ // c
x=l[| 3]
}
