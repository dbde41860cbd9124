#pragma once

// Opens /dev/null in place of each of the standard descriptors 0-2 that is
// closed, so that no descriptor the program opens later is taken for one of
// them, and what it writes there goes nowhere. Called at the program's start,
// before it opens anything.
void hold_standard_descriptors();
