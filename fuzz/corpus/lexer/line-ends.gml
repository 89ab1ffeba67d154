/* windows
line ends */ a = 1;
b = (
2);mac_line = 3; /*  */

last = 4