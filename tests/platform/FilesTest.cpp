/*
 * Exercises file access by handheld path: reading, wildcard search, moving, times, folders and
 * deletion. The tests put files into the temporary root through host paths, act on them through
 * device paths, and often look at the host side again to see the effect. Two tests need /dev/shm
 * as a separate file system and switch the storage root to / to reach it, skipping where the
 * machine has no such mount.
 */
#include "platform/Files.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cerrno>

#include <algorithm>
#include <vector>

#include "platform/DevicePaths.h"
#include "platform/Utf8.h"
#include "support/TestPlaces.h"

namespace dorimo {
namespace {
namespace fs = std::filesystem;

class FilesTest : public testing::Test {
  protected:
    TestPlaces places;

    // Sorting by name gives a fixed order, as a directory promises none. Names compare by code
    // unit, so ".hidden.jpg" comes before "A.JPG" and capitals before small letters.
    std::vector<FoundFile> FindAll(std::u16string_view pattern) {
        std::vector<FoundFile> found;
        FileFinder finder(pattern);
        while (auto next = finder.Next()) found.push_back(std::move(*next));
        std::sort(found.begin(), found.end(),
                  [](const FoundFile& a, const FoundFile& b) { return a.name < b.name; });
        return found;
    }
};

TEST_F(FilesTest, ReadsAndSeeks) {
    WriteHostFile(places.root() / "a.bin", "hello world");
    File in = File::OpenForReading(u"\\a.bin");
    ASSERT_TRUE(in.IsOpen());
    char buffer[16] = {};
    // From offset 6 of 11 bytes only 5 remain, so a 16-byte read comes back short with "world";
    // the next one, at the end, gives 0.
    EXPECT_TRUE(in.Seek(6));
    EXPECT_EQ(in.Read(buffer, sizeof buffer), 5u);
    EXPECT_EQ(std::string(buffer, 5), "world");
    EXPECT_EQ(in.Position(), 11);
    EXPECT_EQ(in.Read(buffer, sizeof buffer), 0u);
    EXPECT_FALSE(in.Seek(-1));

    EXPECT_FALSE(File::OpenForReading(u"\\missing.bin").IsOpen());
    fs::create_directory(places.root() / "folder");
    EXPECT_FALSE(File::OpenForReading(u"\\folder").IsOpen());
    EXPECT_TRUE(in.Close());
    EXPECT_FALSE(in.Close());
}

// Refused before opening: a FIFO without a writer would block the reader for ever.
TEST_F(FilesTest, OnlyRegularFilesOpenForReading) {
    ASSERT_EQ(mkfifo((places.root() / "fifo").c_str(), 0600), 0);
    EXPECT_FALSE(File::OpenForReading(u"\\fifo").IsOpen());
    EXPECT_EQ(OpenHostFileForReading("/dev/null"), -1);
    EXPECT_EQ(errno, EINVAL);
    WriteHostFile(places.root() / "a.bin", "x");
    // A link is judged by what it leads to. Its target "a.bin" is relative and so resolves in the
    // link's own folder.
    fs::create_symlink("a.bin", places.root() / "link.bin");
    EXPECT_TRUE(File::OpenForReading(u"\\link.bin").IsOpen());
}

TEST_F(FilesTest, FindsByWildcardIgnoringCaseWithAttributes) {
    const fs::path root = places.root();
    fs::create_directory(root / "pics");
    for (const char* name : {"A.JPG", "b.jpg", "c.gif", ".hidden.jpg", "locked.jpg"}) {
        WriteHostFile(root / "pics" / name, "1234");
    }
    fs::create_directory(root / "pics/sub.jpg");
    // With no write permission left, the file has to show up as read-only.
    fs::permissions(root / "pics/locked.jpg", fs::perms::owner_read | fs::perms::group_read);

    const auto found = FindAll(u"\\pics\\*.JpG");
    std::vector<std::pair<std::u16string, std::uint32_t>> seen;
    for (const FoundFile& file : found) seen.emplace_back(file.name, file.attributes);
    const std::vector<std::pair<std::u16string, std::uint32_t>> expected = {
        {u".hidden.jpg", kAttributeHidden}, {u"A.JPG", kAttributeNormal},
        {u"b.jpg", kAttributeNormal},       {u"locked.jpg", kAttributeReadOnly},
        {u"sub.jpg", kAttributeDirectory},
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(found[1].size, 4);
    EXPECT_EQ(found[1].times, *GetFileTimes(u"\\pics\\A.JPG"));

    EXPECT_EQ(FindAll(u"\\pics\\?.gif").size(), 1u);
    // Five files and the folder sub.jpg make 6; the entries "." and ".." are not reported.
    EXPECT_EQ(FindAll(u"\\pics\\*.*").size(), 6u);
    EXPECT_EQ(FindAll(u"\\pics\\a.jpg").size(), 1u);
    // Nothing after the last backslash means no pattern, so nothing is found, and a missing folder
    // is likewise just an empty result.
    EXPECT_TRUE(FindAll(u"\\pics\\").empty());
    EXPECT_TRUE(FindAll(u"\\missing\\*").empty());
}

TEST_F(FilesTest, AMountPointIsTemporary) {
    if (!fs::is_directory("/dev/shm") || OnOneFileSystem("/dev", "/dev/shm")) {
        GTEST_SKIP() << "/dev/shm is not a separate file system here";
    }
    devicepaths::SetStorageRoot("/");
    const auto found = FindAll(u"\\dev\\SHM");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].attributes & (kAttributeDirectory | kAttributeTemporary),
              kAttributeDirectory | kAttributeTemporary);
}

TEST_F(FilesTest, MoveNeverReplacesAnExistingFile) {
    WriteHostFile(places.root() / "a.jpg", "first");
    WriteHostFile(places.root() / "b.jpg", "second");
    EXPECT_FALSE(MoveFile(u"\\a.jpg", u"\\b.jpg"));
    EXPECT_EQ(ReadHostFile(places.root() / "a.jpg"), "first");
    EXPECT_EQ(ReadHostFile(places.root() / "b.jpg"), "second");

    EXPECT_TRUE(MoveFile(u"\\a.jpg", u"\\c.jpg"));
    EXPECT_FALSE(FileExists(u"\\a.jpg"));
    EXPECT_EQ(ReadHostFile(places.root() / "c.jpg"), "first");
    EXPECT_FALSE(MoveFile(u"\\missing.jpg", u"\\d.jpg"));
}

TEST_F(FilesTest, MoveAcrossFileSystemsCopiesThenDeletes) {
    if (!fs::is_directory("/dev/shm") || OnOneFileSystem("/dev/shm", places.top())) {
        GTEST_SKIP() << "/dev/shm and the temporary folder share a file system";
    }
    // Borrowing the name of the test's own temporary folder keeps this folder apart from others in
    // the shared /dev/shm.
    const fs::path shmFolder = fs::path("/dev/shm") / places.top().filename();
    fs::create_directory(shmFolder);
    WriteHostFile(shmFolder / "a.jpg", std::string(200000, 'x'));
    fs::permissions(shmFolder / "a.jpg", fs::perms(0640));
    FileTimes times{0, 131'000'000'000'000'000, 132'000'000'000'000'000};
    // With / as the root, one device path can name either file system; the destination must
    // therefore be computed after this line.
    devicepaths::SetStorageRoot("/");
    const std::u16string from =
        u"\\dev\\shm\\" + FromUtf8(shmFolder.filename().native()) + u"\\a.jpg";
    const std::u16string to = devicepaths::ToDevice(places.root() / "a.jpg");
    // The file gets a known old write time and mode 0640, so the checks after the move can tell
    // that both came along with the contents.
    ASSERT_TRUE(SetFileTimes(from, times));

    EXPECT_TRUE(MoveFile(from, to));
    EXPECT_FALSE(fs::exists(shmFolder / "a.jpg"));
    EXPECT_EQ(ReadHostFile(places.root() / "a.jpg"), std::string(200000, 'x'));
    EXPECT_EQ(GetFileTimes(to)->lastWrite, times.lastWrite);
    EXPECT_EQ(PermissionsOf(places.root() / "a.jpg"), 0640u);

    // Onto an existing file on the other side: refused, both kept.
    WriteHostFile(shmFolder / "b.jpg", "other");
    WriteHostFile(places.root() / "b.jpg", "kept");
    EXPECT_FALSE(MoveFile(u"\\dev\\shm\\" + FromUtf8(shmFolder.filename().native()) + u"\\b.jpg",
                          devicepaths::ToDevice(places.root() / "b.jpg")));
    EXPECT_EQ(ReadHostFile(shmFolder / "b.jpg"), "other");
    EXPECT_EQ(ReadHostFile(places.root() / "b.jpg"), "kept");
    // This folder lies outside places, so the test removes it itself.
    fs::remove_all(shmFolder);
}

TEST_F(FilesTest, FileTimesRoundTrip) {
    WriteHostFile(places.root() / "a.gif", "GIF89a");
    const FileTimes before = *GetFileTimes(u"\\a.gif");
    EXPECT_GT(before.creation, 0);
    // Exact to the tick (100 ns), as the handheld keeps them.
    const FileTimes wanted{before.creation + 5, 130'000'000'000'000'001, 133'000'000'123'456'789};
    ASSERT_TRUE(SetFileTimes(u"\\a.gif", wanted));
    const FileTimes after = *GetFileTimes(u"\\a.gif");
    // A coarser unit would lose the last digits: 130,000,000,000,000,001 ends in a single tick.
    EXPECT_EQ(after.lastAccess, wanted.lastAccess);
    EXPECT_EQ(after.lastWrite, wanted.lastWrite);
    // Linux cannot set a birth time: the creation time stays what the file system keeps.
    EXPECT_GT(after.creation, 0);

    ASSERT_TRUE(SetFileTimes(u"\\a.gif", FileTimes{0, 0, 134'000'000'000'000'000}));
    EXPECT_EQ(GetFileTimes(u"\\a.gif")->lastAccess, wanted.lastAccess);  // zero keeps it
    EXPECT_EQ(GetFileTimes(u"\\a.gif")->lastWrite, 134'000'000'000'000'000);

    EXPECT_FALSE(GetFileTimes(u"\\missing.gif"));
    EXPECT_FALSE(SetFileTimes(u"\\missing.gif", wanted));
}

TEST_F(FilesTest, ExistenceFoldersAndDeletion) {
    EXPECT_TRUE(CreateFolder(u"\\new\\"));
    // The name is taken now, with or without the trailing backslash.
    EXPECT_FALSE(CreateFolder(u"\\new"));
    // "NEW\.." cancels out in the text before the disk is asked, so it does not matter that no
    // folder NEW exists.
    EXPECT_TRUE(FolderExists(u"\\NEW\\..\\new"));
    EXPECT_FALSE(FileExists(u"\\new"));
    WriteHostFile(places.root() / "new/f.bmp", "BM");
    EXPECT_TRUE(FileExists(u"\\new\\f.bmp"));
    EXPECT_EQ(GetFileSize(u"\\new\\f.bmp"), 2);
    // A folder has no file size, and DeleteFile leaves folders alone, as the deletion of f.bmp
    // inside it afterwards shows.
    EXPECT_FALSE(GetFileSize(u"\\new"));
    EXPECT_FALSE(DeleteFile(u"\\new"));
    EXPECT_TRUE(DeleteFile(u"\\new\\f.bmp"));
    EXPECT_FALSE(DeleteFile(u"\\new\\f.bmp"));
}

}  // namespace
}  // namespace dorimo
