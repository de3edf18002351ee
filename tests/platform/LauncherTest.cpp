#include "platform/Launcher.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>

#include "support/TestPlaces.h"
#include "support/Waits.h"

namespace dorimo {
namespace {
namespace fs = std::filesystem;
using testing::WaitForFile;

// A shell would run what follows the ";" and the "$(…)" in the program's working folder: that is
// where their files would appear.
TEST(LauncherTest, PassesArgumentsAsTheyAreWithoutAShell) {
    TestPlaces places;
    const fs::path made = places.root() / "a; touch b $(touch c) 'd'";
    const std::string arguments[] = {made.native()};
    ASSERT_TRUE(StartProgram("touch", arguments, places.root()));
    EXPECT_TRUE(WaitForFile(made));
    EXPECT_TRUE(testing::WaitForNoChildren());
    EXPECT_EQ(std::distance(fs::directory_iterator(places.root()), {}), 1);
}

// The program starts in the folder given, and with none of the signals blocked or ignored that
// the program starting it blocks or ignores.
TEST(LauncherTest, StartsInTheWorkingFolderWithTheSignalsReset) {
    TestPlaces places;
    const fs::path folder = places.root() / "work here";
    fs::create_directories(folder);
    sigset_t blocked, before;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &blocked, &before), 0);
    const sighandler_t interrupt = signal(SIGINT, SIG_IGN);
    const std::string arguments[] = {
        "-c",
        "grep -E '^Sig(Blk|Ign):' /proc/self/status > signals.tmp && pwd -P > where && "
        "mv signals.tmp signals"};
    const bool started = StartProgram("/bin/sh", arguments, folder);
    signal(SIGINT, interrupt);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    ASSERT_TRUE(started);
    ASSERT_TRUE(WaitForFile(folder / "signals"));
    EXPECT_EQ(ReadHostFile(folder / "where"), fs::canonical(folder).native() + "\n");
    unsigned long long blockedBits = 1, ignoredBits = 1;
    ASSERT_EQ(std::sscanf(ReadHostFile(folder / "signals").c_str(), "SigBlk: %llx SigIgn: %llx",
                          &blockedBits, &ignoredBits),
              2);
    EXPECT_EQ(blockedBits, 0u);
    // glibc's spawn leaves its own two signals (32 and 33) ignored; every program built on it takes
    // them back as it starts.
    EXPECT_EQ(ignoredBits & ~(3ull << 31), 0u) << std::hex << ignoredBits;
}

TEST(LauncherTest, StartsByFullPathAndReapsTheProgram) {
    TestPlaces places;
    const auto touch = FindProgram("touch");
    ASSERT_TRUE(touch);
    EXPECT_TRUE(touch->is_absolute());
    const std::string arguments[] = {(places.root() / "x").native()};
    ASSERT_TRUE(StartProgram(*touch, arguments));
    EXPECT_TRUE(WaitForFile(places.root() / "x"));
    // Nobody waits for the program, yet it does not linger as a zombie.
    EXPECT_TRUE(testing::WaitForNoChildren());
}

TEST(LauncherTest, AMissingProgramOrWorkingFolderFails) {
    TestPlaces places;
    EXPECT_FALSE(FindProgram("no-such-program-here"));
    EXPECT_FALSE(FindProgram("../bin/touch"));
    EXPECT_FALSE(StartProgram("no-such-program-here", {}));
    EXPECT_FALSE(StartProgram("/no/such/program", {}));
    EXPECT_FALSE(StartProgram("", {}));
    EXPECT_FALSE(StartProgram("true", {}, places.root() / "none"));
    EXPECT_TRUE(testing::WaitForNoChildren());
}

}  // namespace
}  // namespace dorimo
