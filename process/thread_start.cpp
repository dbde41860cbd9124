/*
 * Words for a refused thread: the job named, the system's reason, and the limits to raise.
 */
#include "process/thread_start.h"

std::string unstarted_thread_words(const std::string& job, const std::system_error& error)
{
    return "no thread could be started to " + job + ": " + error.code().message() +
           " (the limit of processes, ulimit -u, or of memory, ulimit -v, is too low to run)";
}
