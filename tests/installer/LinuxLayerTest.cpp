// The stand-ins for what the installer takes from Windows: CopyFile, the App Paths lookup and the
// Windows folder.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "InstallerTestSupport.h"
#include "installer/linux/AppPaths.h"
#include "installer/linux/CopyFile.h"
#include "installer/linux/HostFolders.h"

namespace carrow {
namespace {

using testing::ReadFile;
using testing::WriteFile;

namespace fs = std::filesystem;

// Only the folder exists at the start. Each test creates the source and target it needs, so a path
// left alone stands for a missing file.
class CopyFileTest : public ::testing::Test {
  protected:
    testing::TempFolder folder;
    fs::path from = folder.Path() / "from.cab";
    fs::path to = folder.Path() / "to.cab";
};

TEST_F(CopyFileTest, CreatesTheTarget) {
    // The marker at the end exposes a copy that stops before the last of the 200003 bytes.
    WriteFile(from, std::string(200000, 'x') + "end");
    EXPECT_TRUE(CopyFileOverwriting(from, to));
    EXPECT_EQ(ReadFile(to), ReadFile(from));
}

TEST_F(CopyFileTest, OverwritesALongerTarget) {
    WriteFile(from, "new");
    // The old target is longer on purpose: without truncation it would read "newething older"
    // afterwards.
    WriteFile(to, "something older");
    EXPECT_TRUE(CopyFileOverwriting(from, to));
    EXPECT_EQ(ReadFile(to), "new");
}

TEST_F(CopyFileTest, ReadOnlyTargetFailsAndStaysUntouched) {
    WriteFile(from, "new");
    WriteFile(to, "read-only");
    fs::permissions(to, fs::perms::owner_read | fs::perms::group_read);
    EXPECT_FALSE(CopyFileOverwriting(from, to));
    // The refusal has to come before the target is emptied, so the old contents are checked as
    // well as the result.
    EXPECT_EQ(ReadFile(to), "read-only");
}

TEST_F(CopyFileTest, MissingSourceFailsAndCreatesNothing) {
    // Neither file exists here. A copy that created its target before opening the source would
    // leave an empty file behind.
    EXPECT_FALSE(CopyFileOverwriting(from, to));
    EXPECT_FALSE(fs::exists(to));
}

TEST_F(CopyFileTest, FolderIsNotCopied) {
    // The folder is tried in both roles: first as the source, then, with a proper file as the
    // source, as the target.
    fs::create_directory(from);
    EXPECT_FALSE(CopyFileOverwriting(from, to));
    WriteFile(from / "x", "x");
    fs::create_directory(to);
    EXPECT_FALSE(CopyFileOverwriting(from / "x", to));
}

TEST_F(CopyFileTest, MissingTargetFolderFails) {
    WriteFile(from, "new");
    EXPECT_FALSE(CopyFileOverwriting(from, folder.Path() / "none" / "to.cab"));
}

TEST_F(CopyFileTest, FileIsNotCopiedOntoItself) {
    WriteFile(from, "kept");
    // The extra "." makes the two paths differ as text although they name one file, so comparing
    // strings would not notice. Opening such a target for overwriting would empty the source
    // before it was read.
    EXPECT_FALSE(CopyFileOverwriting(from, folder.Path() / "." / "from.cab"));
    EXPECT_EQ(ReadFile(from), "kept");
}

// HOME and the XDG folders point into a temporary folder.
class HostPlacesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("HOME", (folder.Path() / "home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folder.Path() / "config").c_str(), 1);
        setenv("XDG_CACHE_HOME", (folder.Path() / "cache").c_str(), 1);
        setenv("PATH", (folder.Path() / "bin").c_str(), 1);
        fs::create_directories(folder.Path() / "config" / "carrow");
    }
    void WriteAppPaths(const std::string& contents) const {
        WriteFile(folder.Path() / "config" / "carrow" / "app-paths.ini", contents);
    }
    testing::TempFolder folder;
};

TEST_F(HostPlacesTest, WindowsFolderIsInTheCacheWithItsTempFolder) {
    // This call has to come before the next check: SetUp creates nothing under cache/, so the temp
    // folder exists only if WindowsFolder made it.
    EXPECT_EQ(WindowsFolder(), folder.Path() / "cache" / "carrow");
    EXPECT_TRUE(fs::is_directory(folder.Path() / "cache" / "carrow" / "temp"));
}

TEST_F(HostPlacesTest, RelativeXdgFoldersAreIgnored) {
    // One variable is relative and the other unset, and both must lead to the defaults below HOME.
    setenv("XDG_CACHE_HOME", "cache", 1);
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(WindowsFolder(), folder.Path() / "home" / ".cache" / "carrow");
    EXPECT_EQ(ConfigHome(), folder.Path() / "home" / ".config");
}

TEST_F(HostPlacesTest, OwnFolderHoldsTheRunningProgram) {
    // This relies on the test program being built under the name installer_tests.
    EXPECT_TRUE(fs::exists(OwnFolder() / "installer_tests"));
}

TEST_F(HostPlacesTest, ManagerIsTakenFromTheAppPathsList) {
    // Both managers exist and can be run, so the result shows that the list is consulted before
    // PATH.
    const testing::StandInManager listed(folder.Path() / "opt", "CeAppMgr.exe");
    const testing::StandInManager onPath(folder.Path() / "bin");
    WriteAppPaths("[App Paths]\nceappmgr.exe=" + listed.Program().string() + "\n");
    EXPECT_EQ(FindManagerProgram(), listed.Program());
}

TEST_F(HostPlacesTest, ManagerIsLookedForOnPathWhenTheListHasNoUsableEntry) {
    // Three states have to end at the same program on PATH: no list file at all, an entry naming a
    // file that does not exist, and an entry with a relative path.
    const testing::StandInManager onPath(folder.Path() / "bin");
    EXPECT_EQ(FindManagerProgram(), onPath.Program());
    WriteAppPaths("[App Paths]\nCEAPPMGR.EXE=" + (folder.Path() / "none").string() + "\n");
    EXPECT_EQ(FindManagerProgram(), onPath.Program());
    WriteAppPaths("[App Paths]\nCEAPPMGR.EXE=bin/ceappmgr\n");  // relative
    EXPECT_EQ(FindManagerProgram(), onPath.Program());
}

TEST_F(HostPlacesTest, ManagerThatIsNotExecutableIsNotFound) {
    const testing::StandInManager onPath(folder.Path() / "bin");
    fs::permissions(onPath.Program(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(FindManagerProgram(), std::nullopt);
}

TEST_F(HostPlacesTest, RelativePathEntriesAreSkipped) {
    // The manager lies in the folder that becomes the current one, so an empty entry or "." would
    // find it if either were honoured. The second PATH starts with an empty entry too and shows
    // that the absolute folder after it is still searched.
    const testing::StandInManager inCurrentFolder(folder.Path());
    ASSERT_EQ(chdir(folder.Path().c_str()), 0);
    setenv("PATH", ":.:bin-none", 1);
    EXPECT_EQ(FindManagerProgram(), std::nullopt);
    setenv("PATH", (":" + folder.Path().string()).c_str(), 1);
    EXPECT_EQ(FindManagerProgram(), inCurrentFolder.Program());
}

}  // namespace
}  // namespace carrow
