#include <gtest/gtest.h>

#include <cstdlib>

#include "imagefiles/PictureInfo.h"
#include "imagefiles/gif/GifTestFiles.h"
#include "imagefiles/gif/GifWriter.h"
#include "platform/ScriptedHost.h"
#include "platform/TestPlaces.h"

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
    ScriptedHost host;
    PictureInfo info;
};

TEST_F(PictureInfoFiles, TellsSizeLastCommentAndFrames) {
    Put("a.gif", Animated());
    ASSERT_TRUE(ReadPictureInfo(host, u"\\a.gif", info, false));
    EXPECT_EQ(info.width, 3);
    EXPECT_EQ(info.height, 2);
    EXPECT_EQ(std::u16string(info.comment), u"two");
    EXPECT_EQ(info.frameCount, 3u);
}

TEST_F(PictureInfoFiles, SizeOnlyCountsNoFrames) {
    Put("a.gif", Animated());
    ASSERT_TRUE(ReadPictureInfo(host, u"\\a.gif", info, true));
    EXPECT_EQ(info.width, 3);
    EXPECT_EQ(info.frameCount, 0u);
    EXPECT_EQ(info.comment[0], u'\0');
}

TEST_F(PictureInfoFiles, ReportsTheWritersComment) {
    Picture picture;
    testing::MakePalettePicture(picture, 4, 4, Bytes(16, 0), kTwo);
    ASSERT_TRUE(WriteGifFile(picture, u"\\w.gif"));
    ASSERT_TRUE(ReadPictureInfo(host, u"\\w.gif", info, false));
    EXPECT_EQ(std::u16string(info.comment), u"Mobile Painting dori 06:05");
}

TEST_F(PictureInfoFiles, GoesByTheNameForBitmapsAndJpegs) {
    Put("x.bmp", Animated());
    EXPECT_FALSE(ReadPictureInfo(host, u"\\x.bmp", info, false));
    Put("x.deg", Animated());
    EXPECT_TRUE(ReadPictureInfo(host, u"\\x.deg", info, false));
    Put("x.dej", {0xFF, 0xD8, 0xFF});
    EXPECT_FALSE(ReadPictureInfo(host, u"\\x.dej", info, false));
    EXPECT_FALSE(ReadPictureInfo(host, u"\\missing.gif", info, false));
}

TEST_F(PictureInfoFiles, ReadsAJpegHeader) {
    const std::string command =
        "convert -size 240x320 xc:orange '" + (places.root() / "p.jpg").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    info.frameCount = 7;
    ASSERT_TRUE(ReadPictureInfo(host, u"\\p.jpg", info, false));
    EXPECT_EQ(info.width, 240);
    EXPECT_EQ(info.height, 320);
    EXPECT_EQ(info.comment[0], u'\0');
    EXPECT_EQ(info.frameCount, 0u);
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

}  // namespace
}  // namespace dorimo
