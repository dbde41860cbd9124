#pragma once

#include "engines/cv_trio.h"
#include "process/program_clock.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

// The queue that an engine's driver forwards its lines to, at the end where
// the probe, playing the manager's part, takes them in the order they came.
class ForwardedLines {
public:
    // Why next gave a line or none.
    enum class Taken { line, deadline, quit, none_waits };

    // What the driver is given to forward its lines through; valid while
    // this lives.
    CVTrio trio();
    // Takes the next line, without waiting for one. The deadline and quit
    // are looked at before every line, so that lines that never stop coming
    // (an engine that talks faster than they are taken) hold off neither:
    // once the deadline has passed or quit() holds, no line is taken.
    Taken next(std::string& line, ProgramClock::time_point deadline, const std::function<bool()>& quit);
    // Waits until a line waits, at most until the time given.
    void wait(ProgramClock::time_point until);
    // Whether no line waits.
    bool empty();

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<std::string> m_queue;
};
