/*
 * open takes the lowest free descriptor, so each result from 0 to 2 fills a closed one; the first
 * result above 2 is closed.
 */
#include "process/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

void hold_standard_descriptors()
{
    for (;;) {
        const int opened = open("/dev/null", O_RDWR);
        if (opened < 0) {
            return;
        }
        if (opened > STDERR_FILENO) {
            close(opened);
            return;
        }
    }
}
