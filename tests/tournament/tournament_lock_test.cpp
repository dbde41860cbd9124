// Holds on a tournament: one program at a time, whatever path leads to the
// file that its saves write and whatever order claims and releases come in.
#include "tournament/tournament_lock.h"

#include "tests/engines/temp_working_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

using torvane_test::TempWorkingDir;
using Claim = TournamentLock::Claim;

// One ".trn" file linked into the tournaments folders of two working
// folders: the lock is the file's, so the second claim is refused, and a
// claim through either link after the first hold ends takes it.
TEST(TournamentLock, OneFileLinkedIntoTwoFoldersIsHeldOnce)
{
    TempWorkingDir dir;
    namespace fs = std::filesystem;
    fs::create_directories("shared");
    TempWorkingDir::write_file("shared/T.trn", "event T\n");
    for (const char* folder : {"one/tournaments", "two/tournaments"}) {
        fs::create_directories(folder);
        fs::create_symlink("../../shared/T.trn", std::string(folder) + "/T.trn");
    }
    TournamentLock first;
    TournamentLock second;
    ASSERT_EQ(first.claim("one/tournaments/T.trn"), Claim::held);
    EXPECT_EQ(second.claim("two/tournaments/T.trn"), Claim::held_elsewhere);
    EXPECT_TRUE(fs::exists("shared/.T.trn.lock"));
    EXPECT_FALSE(fs::exists("one/tournaments/.T.trn.lock"));
    first.release();
    EXPECT_EQ(second.claim("two/tournaments/T.trn"), Claim::held);
}

// Objects claim and let go of a tournament never saved, each removing the
// lock file as it lets go: never do two of them hold it at once, though a
// claim may lock a lock file that another has just removed.
TEST(TournamentLock, ClaimsAndRemovalsInAnyOrderNeverGiveTwoHolders)
{
    TempWorkingDir dir;
    std::filesystem::create_directories("tournaments");
    constexpr int claimants = 4;
    constexpr int rounds = 10000;
    std::atomic<int> holders = 0;
    std::atomic<int> most = 0;
    std::atomic<int> held = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < claimants; ++i) {
        threads.emplace_back([&] {
            TournamentLock lock;
            for (int round = 0; round < rounds; ++round) {
                if (lock.claim("./tournaments/T.trn") != Claim::held) {
                    continue;
                }
                ++held;
                const int now = ++holders;
                int seen = most;
                while (now > seen && !most.compare_exchange_weak(seen, now)) {
                }
                // Held a while, so that another claim can come meanwhile.
                for (int turn = 0; turn < 50; ++turn) {
                    std::this_thread::yield();
                }
                --holders;
                lock.release_unsaved();
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_GT(held.load(), 0);
    EXPECT_EQ(most.load(), 1) << "two objects held the tournament at once";
}

}

// A lock file that is a symbolic link is not followed: no file is made
// where a link to a missing file leads, an existing file it leads to is not
// locked, and the claim fails in words naming the link.
TEST(TournamentLock, ALockFileThatIsALinkIsNeverFollowed)
{
    TempWorkingDir dir;
    namespace fs = std::filesystem;
    fs::create_directories("tournaments");
    TempWorkingDir::write_file("tournaments/T.trn", "event T\n");
    TempWorkingDir::write_file("elsewhere", "");
    for (const char* target : {"missing", "elsewhere"}) {
        fs::remove("tournaments/.T.trn.lock");
        fs::create_symlink(std::string("../") + target, "tournaments/.T.trn.lock");
        TournamentLock lock;
        EXPECT_EQ(lock.claim("tournaments/T.trn"), Claim::failed) << target;
        EXPECT_EQ(lock.fault(), "the lock file tournaments/.T.trn.lock is a symbolic link, which a lock file never "
                                "is: remove the link, and the lock file is made again")
            << target;
        EXPECT_FALSE(TournamentLock::held_elsewhere("tournaments/T.trn")) << target;
    }
    EXPECT_FALSE(fs::exists("missing"));
}
