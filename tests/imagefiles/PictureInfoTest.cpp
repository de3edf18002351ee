#include <gtest/gtest.h>

#include <cstdlib>

#include "imagefiles/PictureInfo.h"
#include "imagefiles/gif/GifTestFiles.h"
#include "imagefiles/gif/GifWriter.h"
#include "support/TestPlaces.h"

namespace dorimo {
namespace {

using testing::Bytes;
using testing::GifBuilder;

const std::vector<testing::Rgb> kTwo = {{0, 0, 0}, {255, 255, 255}};

Bytes Animated() {
    return GifBuilder()
        .Header(3, 2, kTwo)
        .Comment({"one"})
        .Image(0, 0, 1, 1, {0})
        .Comment({"tw", "o"})
        .Image(0, 0, 1, 1, {1})
        .Image(0, 0, 1, 1, {1})
        .Trailer()
        .bytes();
}

class PictureInfoFiles : public ::testing::Test {
  protected:
    void Put(const std::string& name, const Bytes& bytes) {
        WriteHostFile(places.root() / name, std::string(bytes.begin(), bytes.end()));
    }
    TestPlaces places;
    PictureInfo info;
};

TEST_F(PictureInfoFiles, TellsSizeLastCommentAndFrames) {
    Put("a.gif", Animated());
    ASSERT_TRUE(ReadPictureInfo(u"\\a.gif", info, false));
    EXPECT_EQ(info.width, 3);
    EXPECT_EQ(info.height, 2);
    EXPECT_EQ(std::u16string(info.comment), u"two");
    EXPECT_EQ(info.frameCount, 3u);
}

TEST_F(PictureInfoFiles, SizeOnlyCountsNoFrames) {
    Put("a.gif", Animated());
    ASSERT_TRUE(ReadPictureInfo(u"\\a.gif", info, true));
    EXPECT_EQ(info.width, 3);
    EXPECT_EQ(info.frameCount, 0u);
    EXPECT_EQ(info.comment[0], u'\0');
}

TEST_F(PictureInfoFiles, ReportsTheWritersComment) {
    Picture picture;
    testing::MakePalettePicture(picture, 4, 4, Bytes(16, 0), kTwo);
    ASSERT_TRUE(WriteGifFile(picture, u"\\w.gif"));
    ASSERT_TRUE(ReadPictureInfo(u"\\w.gif", info, false));
    EXPECT_EQ(std::u16string(info.comment), u"Mobile Painting dori 06:05");
}

TEST_F(PictureInfoFiles, GoesByTheNameForBitmapsAndJpegs) {
    Put("x.bmp", Animated());
    EXPECT_FALSE(ReadPictureInfo(u"\\x.bmp", info, false));
    Put("x.deg", Animated());
    EXPECT_TRUE(ReadPictureInfo(u"\\x.deg", info, false));
    Put("x.dej", {0xFF, 0xD8, 0xFF});
    EXPECT_FALSE(ReadPictureInfo(u"\\x.dej", info, false));
    EXPECT_FALSE(ReadPictureInfo(u"\\missing.gif", info, false));
}

TEST_F(PictureInfoFiles, ReadsAJpegHeader) {
    const std::string command =
        "convert -size 240x320 xc:orange '" + (places.root() / "p.jpg").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    info.frameCount = 7;
    ASSERT_TRUE(ReadPictureInfo(u"\\p.jpg", info, false));
    EXPECT_EQ(info.width, 240);
    EXPECT_EQ(info.height, 320);
    EXPECT_EQ(info.comment[0], u'\0');
    EXPECT_EQ(info.frameCount, 0u);
}

// A progressive JPEG is read no further than its header: cut short inside its first scan, it
// still tells its size, and no warning of a premature end comes from scans it does not read.
TEST_F(PictureInfoFiles, ReadsAProgressiveJpegsSizeFromItsHeaderAlone) {
    const std::string file = (places.root() / "whole.jpg").string();
    const std::string command =
        "convert -seed 5 -size 320x240 plasma:fractal -interlace JPEG '" + file + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string whole = ReadHostFile(file);
    const std::size_t firstScan = whole.find("\xFF\xDA");
    ASSERT_NE(firstScan, std::string::npos);
    WriteHostFile(places.root() / "cut.jpg", whole.substr(0, firstScan + 200));
    for (const char16_t* name : {u"\\whole.jpg", u"\\cut.jpg"}) {
        info = PictureInfo{};
        const PictureResult read = ReadPictureInfo(name, info, false);
        ASSERT_TRUE(read);
        EXPECT_TRUE(read.libraryMessages().empty());
        EXPECT_EQ(info.width, 320);
        EXPECT_EQ(info.height, 240);
    }
}

TEST_F(PictureInfoFiles, RejectsUnknownIntroducers) {
    Bytes gif = Animated();
    gif.insert(gif.end() - 1, 0x2B);
    EXPECT_FALSE(ReadGifInfo(gif, info, false));
    EXPECT_TRUE(ReadGifInfo(gif, info, true));
}

TEST_F(PictureInfoFiles, StepsOverExtensionsItHasNoUseFor) {
    Bytes gif = Animated();
    // A plain text block with a comment-like and an image-like sub-block, then an unknown label.
    gif.insert(gif.end() - 1, {0x21, 0x01, 0x03, 0x21, 0xFE, 0x01, 0x01, 0x2C, 0x00});
    gif.insert(gif.end() - 1, {0x21, 0x7A, 0x00});
    ASSERT_TRUE(ReadGifInfo(gif, info, false));
    EXPECT_EQ(info.frameCount, 3u);
    EXPECT_EQ(std::u16string(info.comment), u"two");
}

// A comment of 80000 bytes of two-byte characters, split between sub-blocks of 255: read through
// the buffer, it gives its first 511 characters, and the frames behind it are counted.
TEST_F(PictureInfoFiles, ReadsPastACommentLargerThanTheBuffer) {
    std::string text;
    for (int i = 0; i < 40000; ++i) text += "\x82\xA0";  // あ in CP932
    std::vector<std::string> subBlocks;
    for (std::size_t at = 0; at < text.size(); at += 255) subBlocks.push_back(text.substr(at, 255));
    Put("long.gif", GifBuilder()
                        .Header(3, 2, kTwo)
                        .Comment(subBlocks)
                        .Image(0, 0, 1, 1, {0})
                        .Image(0, 0, 1, 1, {1})
                        .Trailer()
                        .bytes());
    ASSERT_TRUE(ReadPictureInfo(u"\\long.gif", info, false));
    EXPECT_EQ(std::u16string(info.comment), std::u16string(511, u'あ'));
    EXPECT_EQ(info.frameCount, 2u);
}

class PictureInfoOfAPhoto : public PictureInfoFiles {
  protected:
    // The information of the file as read from it, and of its bytes in memory.
    void ExpectAsInMemory(const Bytes& gif, const std::string& label) {
        Put("photo.gif", gif);
        PictureInfo fromFile, inMemory;
        const bool read = ReadPictureInfo(u"\\photo.gif", fromFile, false).ok();
        ASSERT_EQ(read, ReadGifInfo(gif, inMemory, false).ok()) << label;
        EXPECT_TRUE(read) << label;
        EXPECT_EQ(fromFile.width, 300) << label;
        EXPECT_EQ(fromFile.height, inMemory.height) << label;
        EXPECT_EQ(std::u16string(fromFile.comment), std::u16string(inMemory.comment)) << label;
        EXPECT_EQ(fromFile.frameCount, 1u) << label;
    }
};

// A 300 × 300 photo ImageMagick wrote, 70 KB, larger than the buffer: behind comments of 0 to 255
// bytes, which move its data's length bytes across the buffer's end, and cut short anywhere
// around that end or in its last bytes, it reads from the file as from its bytes in memory, the
// frame counted also when its data is cut short.
TEST_F(PictureInfoOfAPhoto, LargerThanTheBufferReadsAsInMemoryWholeOrCut) {
    const std::string file = (places.root() / "magick.gif").string();
    ASSERT_EQ(std::system(("convert -seed 4 -size 300x300 plasma:fractal '" + file + "'").c_str()),
              0);
    const std::string bytes = ReadHostFile(file);
    const Bytes photo(bytes.begin(), bytes.end());
    const auto screen = ReadGifScreen(photo);
    ASSERT_TRUE(screen);
    ASSERT_GT(photo.size(), std::size_t{65536} + 512);
    for (std::size_t shift = 0; shift <= 255; ++shift) {
        Bytes gif(photo.begin(), photo.begin() + screen->blocksStart);
        if (shift > 0) {
            GifBuilder comment;
            comment.Comment({std::string(shift, char('a' + shift % 26))});
            gif.insert(gif.end(), comment.bytes().begin(), comment.bytes().end());
        }
        gif.insert(gif.end(), photo.begin() + screen->blocksStart, photo.end());
        ExpectAsInMemory(gif, "behind a comment of " + std::to_string(shift));
    }
    for (std::size_t size = 65536 - 300; size <= 65536 + 300; ++size) {
        ExpectAsInMemory(Bytes(photo.begin(), photo.begin() + size),
                         "cut to " + std::to_string(size));
    }
    for (std::size_t left = 1; left <= 3; ++left) {
        ExpectAsInMemory(Bytes(photo.begin(), photo.end() - left),
                         std::to_string(left) + " cut off");
    }
}

}  // namespace
}  // namespace dorimo
