#pragma once

// How many more files the program can have open at once, counted up to the
// number wanted: /dev/null is opened until that many are open or the limit
// of open files (ulimit -n) refuses one, and closed again. Called before the
// program starts any other thread.
int descriptor_room(int wanted);

// The limit of open files (ulimit -n) at which descriptor_room(wanted) would
// find room for all wanted: the limit now raised by what it lacks.
int limit_for_room(int wanted);
