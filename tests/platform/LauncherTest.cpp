#include "platform/Launcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/TestPlaces.h"

namespace dorimo {
namespace {
namespace fs = std::filesystem;

// The program runs on its own; wait (generously) for the file it makes.
bool AppearsSoon(const fs::path& path) {
    for (int i = 0; i < 500 && !fs::exists(path); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return fs::exists(path);
}

TEST(LauncherTest, PassesArgumentsAsTheyAreWithoutAShell) {
    TestPlaces places;
    const fs::path made = places.root() / "a; touch b $(touch c) 'd'";
    const std::string arguments[] = {made.native()};
    ASSERT_TRUE(StartProgram("touch", arguments));
    EXPECT_TRUE(AppearsSoon(made));
    EXPECT_FALSE(fs::exists(places.root() / "b"));
    EXPECT_FALSE(fs::exists(places.root() / "c"));
}

TEST(LauncherTest, StartsByFullPath) {
    TestPlaces places;
    const auto touch = FindProgram("touch");
    ASSERT_TRUE(touch);
    EXPECT_TRUE(touch->is_absolute());
    const std::string arguments[] = {(places.root() / "x").native()};
    ASSERT_TRUE(StartProgram(*touch, arguments));
    EXPECT_TRUE(AppearsSoon(places.root() / "x"));
}

TEST(LauncherTest, AMissingProgramFails) {
    EXPECT_FALSE(FindProgram("no-such-program-here"));
    EXPECT_FALSE(FindProgram("../bin/touch"));
    EXPECT_FALSE(StartProgram("no-such-program-here", {}));
    EXPECT_FALSE(StartProgram("/no/such/program", {}));
    EXPECT_FALSE(StartProgram("", {}));
}

}  // namespace
}  // namespace dorimo
