/*
 * Checks the GIF encoder byte for byte and the GIF file writer by what it leaves on disk. The
 * encoder tests compare slices at fixed offsets, which hold because the colour table is written
 * with 256 entries and the comment has a fixed length. The writer tests name a file by its device
 * path, look at the same file under the root of TestPlaces, and expect a failed write to leave old
 * contents and folder entries as they were.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "imagefiles/gif/GifTestFiles.h"
#include "imagefiles/gif/GifWriter.h"
#include "support/TestPlaces.h"

namespace dorimo {
namespace {

using testing::Bytes;
using testing::Rgb;

// The range must lie inside `bytes`; it is not checked here.
Bytes Slice(const Bytes& bytes, std::size_t at, std::size_t count) {
    return Bytes(bytes.begin() + at, bytes.begin() + at + count);
}

// The 13 header bytes and 768 table bytes end at 781. The comment block takes 31 more: two
// introducer bytes, a length, 27 bytes of text and a terminator.
constexpr std::size_t kGraphicControlAt = 781 + 31;

TEST(GifWriter, WritesTheOnePixelFileByteForByte) {
    Picture picture;
    testing::MakePalettePicture(picture, 1, 1, {0}, {{10, 20, 30}, {1, 2, 3}});
    const auto gif = EncodeGif(picture);
    ASSERT_TRUE(gif);
    // 13 header, 768 table, 31 comment, 8 graphic control, 10 image descriptor and 8 for the data
    // and trailer make 838.
    ASSERT_EQ(gif->size(), 838u);
    EXPECT_EQ(Slice(*gif, 0, 13), (Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0xF7, 0, 0}));
    EXPECT_EQ(Slice(*gif, 13, 6), (Bytes{10, 20, 30, 1, 2, 3}));
    // The palette has two colours, so the other 254 entries, 762 bytes, are zero.
    EXPECT_EQ(Slice(*gif, 19, 762), Bytes(762, 0));
    // The length 27 counts the 26 characters and a zero byte after them; the second zero appended
    // below ends the block.
    Bytes comment = {0x21, 0xFE, 27};
    for (char c : std::string("Mobile Painting dori 06:05")) comment.push_back(c);
    comment.insert(comment.end(), {0, 0});
    EXPECT_EQ(Slice(*gif, 781, 31), comment);
    EXPECT_EQ(Slice(*gif, kGraphicControlAt, 8), (Bytes{0x21, 0xF9, 4, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Slice(*gif, 820, 10), (Bytes{0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0}));
    // Code size 8, one sub-block: clear code, index 0, end code in 9 bits each.
    EXPECT_EQ(Slice(*gif, 830, 8), (Bytes{8, 4, 0x00, 0x01, 0x04, 0x04, 0x00, 0x3B}));
}

TEST(GifWriter, RecordsTheTransparentIndex) {
    Picture picture;
    testing::MakePalettePicture(picture, 1, 1, {0}, {{0, 0, 0}});
    picture.hasTransparency = true;
    picture.transparentIndex = 5;
    const auto gif = EncodeGif(picture);
    ASSERT_TRUE(gif);
    // From the block's size byte: 4, the flag for transparency, two bytes of delay, the index, the
    // terminator. Index 5 is recorded although the palette has one colour.
    EXPECT_EQ(Slice(*gif, kGraphicControlAt + 2, 6), (Bytes{0x04, 0x01, 0x00, 0x00, 0x05, 0x00}));
}

TEST(GifWriter, WritesAFullTableWhatEverThePaletteCount) {
    std::vector<Rgb> palette(16, Rgb{7, 8, 9});
    Picture picture;
    testing::MakePalettePicture(picture, 2, 2, {0, 1, 2, 3}, palette);
    const auto gif = EncodeGif(picture);
    ASSERT_TRUE(gif);
    // Entry 15 is the last one given; the 240 entries after it must be zero.
    EXPECT_EQ(Slice(*gif, 13 + 15 * 3, 3), (Bytes{7, 8, 9}));
    EXPECT_EQ(Slice(*gif, 13 + 16 * 3, 240 * 3), Bytes(720, 0));
}

TEST(GifWriter, RefusesFullColourPicturesAndTouchesNoFile) {
    TestPlaces places;
    Picture picture;
    // A surface without a palette, which the encoder refuses rather than reducing the colours.
    picture.CreateSurface(4, 4);
    EXPECT_FALSE(EncodeGif(picture));
    EXPECT_FALSE(WriteGifFile(picture, u"\\full.gif"));
    EXPECT_FALSE(std::filesystem::exists(places.root() / "full.gif"));
}

TEST(GifWriter, ReplacesAnExistingFileKeepingItsPermissions) {
    TestPlaces places;
    const auto host = places.root() / "p.gif";
    WriteHostFile(host, "old");
    // Set by chmod because the umask does not affect it, so the file has exactly these bits before
    // it is replaced.
    chmod(host.c_str(), 0640);
    Picture picture;
    testing::MakePalettePicture(picture, 5, 3, Bytes(15, 0), {{1, 2, 3}});
    ASSERT_TRUE(WriteGifFile(picture, u"\\p.gif"));
    const auto gif = EncodeGif(picture);
    EXPECT_EQ(ReadHostFile(host), std::string(gif->begin(), gif->end()));
    EXPECT_EQ(std::filesystem::status(host).permissions(), std::filesystem::perms(0640));
    // Nothing else was left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(places.root()), {}), 1);
}

// Read-only by its permission bits, which root heeds here too.
TEST(GifWriter, LeavesAReadOnlyFileAlone) {
    TestPlaces places;
    const auto host = places.root() / "ro.gif";
    WriteHostFile(host, "old");
    chmod(host.c_str(), 0444);
    Picture picture;
    testing::MakePalettePicture(picture, 1, 1, {0}, {{1, 2, 3}});
    EXPECT_FALSE(WriteGifFile(picture, u"\\ro.gif"));
    EXPECT_EQ(ReadHostFile(host), "old");
}

TEST(GifWriter, FailsWithoutLosingTheFolder) {
    TestPlaces places;
    const auto folder = places.root() / "pictures.gif";
    std::filesystem::create_directories(folder);
    // A file inside the folder shows whether the folder was emptied or replaced on the way to the
    // failure.
    WriteHostFile(folder / "kept.gif", "old");
    Picture picture;
    testing::MakePalettePicture(picture, 1, 1, {0}, {{1, 2, 3}});
    // A folder where the file should go, and a folder that does not exist.
    EXPECT_FALSE(WriteGifFile(picture, u"\\pictures.gif"));
    EXPECT_FALSE(WriteGifFile(picture, u"\\no such folder\\p.gif"));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(ReadHostFile(folder / "kept.gif"), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
    // Nothing was created or left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(places.root()), {}), 1);
}

TEST(GifWriter, AFullDiskLeavesTheOldFileAsItWas) {
    TestPlaces places;
    const auto folder = places.root() / "small";
    std::filesystem::create_directories(folder);
    // A file system of its own, 64 KiB large, so that running out of space is real and touches
    // nothing else.
    const std::string mount = "mount -t tmpfs -o size=64k tmpfs '" + folder.string() + "'";
    if (std::system((mount + " 2>/dev/null").c_str()) != 0) {
        GTEST_SKIP() << "needs a small file system (root may mount one)";
    }
    const std::string old(20000, 'o');
    WriteHostFile(folder / "p.gif", old);
    Picture picture;
    std::vector<Rgb> palette(256, Rgb{1, 2, 3});
    for (int i = 0; i < 256; ++i) palette[i] = {std::uint8_t(i), 0, 0};
    // Random indices hardly compress, so the 90000 pixels encode to more than the 64 KiB available
    // and the write has to fail partway.
    testing::MakePalettePicture(picture, 300, 300, testing::RandomIndices(90000, 9), palette);
    const bool written = WriteGifFile(picture, u"\\small\\p.gif").ok();
    const std::string after = ReadHostFile(folder / "p.gif");
    const auto entries = std::distance(std::filesystem::directory_iterator(folder), {});
    // The results are collected before this and checked after it, because unmounting takes the
    // files away.
    std::system(("umount '" + folder.string() + "'").c_str());
    EXPECT_FALSE(written);
    EXPECT_EQ(after, old);
    // One entry means that no partly written file stayed beside the old one.
    EXPECT_EQ(entries, 1);
}

}  // namespace
}  // namespace dorimo
