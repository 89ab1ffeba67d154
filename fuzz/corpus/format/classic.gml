if x = 1 then y=2 else begin z=-3;w=f(a,b) end
// c
switch(k){case 1:a=1;break;default:a=2}
