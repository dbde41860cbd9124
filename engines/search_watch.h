#pragma once

#include "process/program_clock.h"

#include <chrono>
#include <deque>
#include <functional>
#include <optional>

// Watches a search that the engine owes an answer to and that has no clock
// to run out (a depth or node count): it tells a hung engine from a long
// honest search by what the engine still says and by whether its processes
// still use the processor, never by how long the search takes. Times are
// read from the caller, so the rules need no process.
class SearchWatch {
public:
    using Clock = ProgramClock;
    // The processor time the engine's processes have used so far; nothing
    // when it cannot be read.
    using ProcessorTime = std::function<std::optional<std::chrono::milliseconds>()>;

    // A search that uses less of a core than this share (of the time the
    // readings judged span) is not working: a waiting engine uses next to nothing.
    static constexpr int working_share_of_a_core = 20;
    // How many readings of the processor time are taken within a grace.
    static constexpr int readings_per_grace = 20;
    // How many intervals between readings one judgement spans at least: the
    // time read is counted in ticks of the system and a process's use comes
    // in bursts, so that a single interval may show a share far from the
    // engine's own; over a quarter of the grace they even out.
    static constexpr int readings_per_judgement = 5;

    // What a line of the engine tells of the search owed.
    enum class Heard {
        report,       // analysis of the search, or its move
        sign_of_life, // any other line the engine writes of itself
        answer,       // the answer to a question of the program ("readyok",
                      // "pong"): it shows that the engine reads its input,
                      // which a program whose search has stopped still does,
                      // so it counts for nothing
    };

    // What the owner is to do now.
    enum class Step {
        wait,    // the engine is searching, or nothing is owed
        probe,   // the engine has been silent for half the grace: ask it a
                 // question that it answers at once even while it searches
                 // (its answer shows only that it reads its input)
        give_up, // no report of the search within the grace of its start, or
                 // still silent half the grace after the probe (without a
                 // probe: silent for the grace), its answer to the probe not
                 // counted; and in each case no use of the processor for the
                 // grace
    };

    // A search begins.
    void begin(Clock::time_point now);
    // The ponder search that runs becomes the search owed (a ponder hit):
    // what it reported since the last end counts.
    void resume(Clock::time_point now);
    // The search was answered or stopped: nothing is owed any more.
    void end();
    // A line from the engine, of the kind what: a report tells of the
    // search itself, which a sign of life alone does not; an answer to the
    // program's question changes nothing.
    void heard(Clock::time_point now, Heard what);
    // The step at this moment. While a search is owed, the processor time is
    // read readings_per_grace times a grace at most (a reading that cannot be
    // taken shows no work): an engine whose processes worked within the grace
    // is searching, however silent. Work is judged at a reading from the
    // share of a core used since the latest reading at least
    // readings_per_judgement intervals older, once there is one. With
    // can_probe false (the protocol offers no probe that a searching engine
    // answers) an engine whose search reported is given up only when it has
    // been silent for the grace and the readings show it idle all the while.
    Step check(Clock::time_point now, std::chrono::milliseconds grace, bool can_probe,
               const ProcessorTime& processor_time);
    // The owner sent the probe.
    void probed(Clock::time_point now);

private:
    // Takes a reading of the processor time; a share of a core over the
    // span judged counts as work at this moment.
    void read_processor_time(Clock::time_point now, std::chrono::milliseconds grace,
                             const ProcessorTime& processor_time);

    struct Reading {
        Clock::time_point at;
        std::chrono::milliseconds used;
    };

    bool m_owed = false;
    bool m_reported = false;
    Clock::time_point m_start;
    Clock::time_point m_last_heard;
    Clock::time_point m_last_worked;
    std::optional<Clock::time_point> m_probe;
    // The readings of the span judged, the one that starts it first.
    std::deque<Reading> m_readings;
    std::optional<Clock::time_point> m_first_reading;
};
