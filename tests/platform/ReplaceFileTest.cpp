#include "platform/ReplaceFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/DevicePaths.h"
#include "platform/TestPlaces.h"

namespace dorimo {
namespace {

namespace fs = std::filesystem;

const std::vector<std::uint8_t> kNew = {'n', 'e', 'w'};

class ReplaceFileTest : public testing::Test {
  protected:
    TestPlaces places;
    fs::path file = places.root() / "a.gif";

    std::size_t Entries() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(places.root()), {}));
    }
    void WriteOld(unsigned mode) {
        WriteHostFile(file, "old");
        ASSERT_EQ(chmod(file.c_str(), mode), 0);
    }
};

TEST_F(ReplaceFileTest, KeepsTheOldPermissionsAndLeavesNothingElse) {
    WriteOld(0640);
    ASSERT_FALSE(ReplaceHostFileContents(file, kNew, ReplaceOptions::KeepOld()));
    EXPECT_EQ(ReadHostFile(file), "new");
    EXPECT_EQ(PermissionsOf(file), 0640u);
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(ReplaceFileTest, NewFileGetsTheUsualPermissions) {
    const mode_t saved = umask(022);
    const std::error_code error = ReplaceHostFileContents(file, kNew, ReplaceOptions::KeepOld());
    umask(saved);
    ASSERT_FALSE(error);
    EXPECT_EQ(ReadHostFile(file), "new");
    EXPECT_EQ(PermissionsOf(file), 0644u);
}

TEST_F(ReplaceFileTest, GivenModeHoldsWhateverTheOldFileAndTheUmask) {
    WriteOld(0644);
    ASSERT_FALSE(ReplaceHostFileContents(file, kNew, ReplaceOptions::OwnerOnly()));
    EXPECT_EQ(PermissionsOf(file), 0600u);
    const mode_t saved = umask(077);
    const std::error_code error =
        ReplaceHostFileContents(file, kNew, ReplaceOptions::Exactly(0664));
    umask(saved);
    ASSERT_FALSE(error);
    EXPECT_EQ(PermissionsOf(file), 0664u);
}

TEST_F(ReplaceFileTest, FilesInTheRuntimeFolderAreOwnerOnly) {
    const fs::path runtimeFile = devicepaths::RuntimeFolder() / "qkdr_temp.gif";
    WriteHostFile(runtimeFile, "old");
    fs::permissions(runtimeFile, fs::perms(0644));
    ASSERT_FALSE(ReplaceFileContents(u"\\windows\\qkdr_temp.gif", kNew, ReplaceOptions::KeepOld()));
    EXPECT_EQ(ReadHostFile(runtimeFile), "new");
    EXPECT_EQ(PermissionsOf(runtimeFile), 0600u);
}

TEST_F(ReplaceFileTest, ReadOnlyFileIsRefusedOnlyWhenAsked) {
    WriteOld(0444);
    EXPECT_EQ(ReplaceFileContents(u"\\a.gif", kNew, ReplaceOptions::KeepOld().RefusingReadOnly()),
              std::errc::permission_denied);
    EXPECT_EQ(ReadHostFile(file), "old");
    ASSERT_FALSE(ReplaceFileContents(u"\\a.gif", kNew, ReplaceOptions::KeepOld()));
    EXPECT_EQ(ReadHostFile(file), "new");
    EXPECT_EQ(PermissionsOf(file), 0444u);
}

// As root above; here as a user that permissions stop, so that both agree.
TEST_F(ReplaceFileTest, ReadOnlyFileIsRefusedWithoutRootToo) {
    fs::permissions(places.top(), fs::perms(0755));
    fs::permissions(places.root(), fs::perms(0777));
    WriteOld(0444);
    const fs::path writable = places.root() / "b.gif";
    WriteHostFile(writable, "old");
    fs::permissions(writable, fs::perms(0666));
    const std::optional<bool> asExpected = RunWithoutRoot([&] {
        const ReplaceOptions options = ReplaceOptions::KeepOld().RefusingReadOnly();
        return ReplaceHostFileContents(file, kNew, options) == std::errc::permission_denied &&
               !ReplaceHostFileContents(writable, kNew, options);
    });
    if (!asExpected) GTEST_SKIP() << "cannot give up root here";
    EXPECT_TRUE(*asExpected);
    EXPECT_EQ(ReadHostFile(file), "old");
    EXPECT_EQ(ReadHostFile(writable), "new");
}

TEST_F(ReplaceFileTest, FolderIsRefused) {
    fs::create_directory(file);
    EXPECT_EQ(ReplaceHostFileContents(file, kNew, ReplaceOptions::KeepOld()),
              std::errc::is_a_directory);
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(ReplaceFileTest, FailedWriteKeepsTheOldFileAndRemovesTheTemporaryOne) {
    WriteOld(0644);
    const auto failing = [](int fd) {
        static_cast<void>(write(fd, "half", 4));
        return std::make_error_code(std::errc::no_space_on_device);
    };
    EXPECT_EQ(ReplaceHostFileWith(file, failing, ReplaceOptions::KeepOld()),
              std::errc::no_space_on_device);
    EXPECT_EQ(ReadHostFile(file), "old");
    EXPECT_EQ(Entries(), 1u);
    EXPECT_EQ(
        ReplaceHostFileContents(places.root() / "none" / "a.gif", kNew, ReplaceOptions::KeepOld()),
        std::errc::no_such_file_or_directory);
}

TEST_F(ReplaceFileTest, LongestNameStillHasRoomForTheTemporaryFile) {
    const fs::path longName = places.root() / std::string(255, 'n');
    ASSERT_FALSE(ReplaceHostFileContents(longName, kNew, ReplaceOptions::KeepOld()));
    EXPECT_EQ(ReadHostFile(longName), "new");
    EXPECT_EQ(Entries(), 1u);
}

}  // namespace
}  // namespace dorimo
