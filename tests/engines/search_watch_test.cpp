#include "engines/search_watch.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;

constexpr milliseconds grace = 20s;
// How often the owner asks the watch, as the manager's clock does.
constexpr milliseconds check_interval = 100ms;

// An engine's processes working in bursts: `burst` of processor time at the
// start of every `period`, until `stops` (never when zero), counted in
// ticks of 10 ms as the system counts it.
struct Use {
    milliseconds burst;
    milliseconds period;
    milliseconds stops = 0ms;

    milliseconds used(milliseconds since_start) const
    {
        const milliseconds until = stops > 0ms && since_start > stops ? stops : since_start;
        const milliseconds worked = until / period * burst + std::min(until % period, burst);
        return worked / 10ms * 10ms;
    }
};

// What the engine says of the search: nothing at all; or one report at
// once, then nothing more (a search that stopped); or that report, and then
// an answer to every probe at once (a search that stopped in an engine
// whose input is still read).
enum class Says { nothing, one_report, one_report_and_answers };

// A search, which the watch gives up once the grace is over unless the
// readings show it working. The watch is asked for five graces; the time it
// gave up, if it did, and how often it read the processor time.
struct Watched {
    std::optional<milliseconds> given_up;
    int readings = 0;
};

Watched watch(const Use& use, bool readable, Says says = Says::nothing)
{
    SearchWatch watch;
    const SearchWatch::Clock::time_point start{};
    watch.begin(start);
    if (says != Says::nothing)
        watch.heard(start, SearchWatch::Heard::report);
    Watched watched;
    milliseconds now = 0ms;
    const SearchWatch::ProcessorTime reader = [&]() -> std::optional<milliseconds> {
        ++watched.readings;
        if (!readable)
            return std::nullopt;
        return use.used(now);
    };
    for (; now <= 5 * grace; now += check_interval) {
        const SearchWatch::Step step = watch.check(start + now, grace, true, reader);
        if (step == SearchWatch::Step::give_up) {
            watched.given_up = now;
            break;
        }
        if (step == SearchWatch::Step::probe) {
            watch.probed(start + now);
            if (says == Says::one_report_and_answers)
                watch.heard(start + now, SearchWatch::Heard::answer);
        }
    }
    return watched;
}

// A twentieth of a core is the least that counts as work, judged over a
// quarter of the grace, so that an engine's bursts and the ticks they are
// counted in do not decide alone: one below it is given up once the grace
// is over, one above it never; a reading that cannot be taken shows no
// work; one whose work ended is given up a grace (and at most the span of a
// judgement) later.
TEST(SearchWatch, WorksFromATwentiethOfACoreJudgedOverAQuarterOfTheGrace)
{
    const milliseconds judged = grace / SearchWatch::readings_per_grace * SearchWatch::readings_per_judgement;
    const struct {
        const char* name;
        Use use;
        bool readable;
        std::optional<milliseconds> earliest;  // nothing: never given up
        milliseconds latest;
    } cases[] = {
        {"idle", {0ms, 1s}, true, grace, grace + check_interval},
        {"under four hundredths, two bursts in some readings", {30ms, 800ms}, true, grace, grace + 1s},
        {"three hundredths, one burst a reading", {30ms, 1s}, true, grace, grace + 1s},
        {"four hundredths in small bursts", {4ms, 100ms}, true, grace, grace + 1s},
        {"seven hundredths", {70ms, 1s}, true, std::nullopt, 0ms},
        {"six hundredths in one burst a judgement", {300ms, 5s}, true, std::nullopt, 0ms},
        {"a whole core", {1s, 1s}, true, std::nullopt, 0ms},
        {"a whole core, unreadable", {1s, 1s}, false, grace, grace + check_interval},
        {"a whole core for ten seconds", {1s, 1s, 10s}, true, 10s + grace, 10s + grace + judged + 1s},
    };
    for (const auto& test : cases) {
        const Watched watched = watch(test.use, test.readable);
        if (!test.earliest) {
            EXPECT_FALSE(watched.given_up) << test.name << ": given up at " << watched.given_up->count() << " ms";
            continue;
        }
        ASSERT_TRUE(watched.given_up) << test.name;
        EXPECT_GE(*watched.given_up, *test.earliest) << test.name;
        EXPECT_LE(*watched.given_up, test.latest) << test.name;
    }
}

// An engine that reported its search and then answers every probe at once
// is given up when its processes stay idle, as one that stopped speaking is,
// and at the same moment: the answer shows only that its input is read.
// Working, it is never given up.
TEST(SearchWatch, AnswersToProbesAreNoSignOfASearch)
{
    const struct {
        const char* name;
        Use use;
        bool given_up;
    } cases[] = {{"idle", {0ms, 1s}, true}, {"a whole core", {1s, 1s}, false}};
    for (const auto& test : cases) {
        const Watched answering = watch(test.use, true, Says::one_report_and_answers);
        EXPECT_EQ(answering.given_up.has_value(), test.given_up) << test.name;
        EXPECT_EQ(answering.given_up, watch(test.use, true, Says::one_report).given_up) << test.name;
    }
}

// The processor time is read readings_per_grace times a grace, however
// often the watch is asked; an unreadable reading is tried again at the
// next check.
TEST(SearchWatch, ReadsTheProcessorTimeAFixedNumberOfTimesAGrace)
{
    const Watched busy = watch({1s, 1s}, true);
    EXPECT_FALSE(busy.given_up);
    EXPECT_NEAR(busy.readings, 5 * SearchWatch::readings_per_grace, 1);
    const Watched unreadable = watch({1s, 1s}, false);
    EXPECT_EQ(unreadable.readings, *unreadable.given_up / check_interval + 1);
}

}
