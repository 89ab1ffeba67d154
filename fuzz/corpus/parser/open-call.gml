if (a
