#pragma once

#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

// The words for a thread that the system would not start for the job named
// ("write the standard output"): what could not be started, why, and the
// limits that usually cause it.
std::string unstarted_thread_words(const std::string& job, const std::system_error& error);

// Starts a thread that runs the body. Throws std::runtime_error, saying in
// the user's words what could not be started and why (too low a limit of
// processes, ulimit -u, or of memory, ulimit -v), when none can be.
template <typename Body>
std::thread start_thread(const std::string& job, Body&& body)
{
    try {
        return std::thread(std::forward<Body>(body));
    } catch (const std::system_error& error) {
        throw std::runtime_error(unstarted_thread_words(job, error));
    }
}
