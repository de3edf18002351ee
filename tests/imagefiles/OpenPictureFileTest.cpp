#include "imagefiles/OpenPicture.h"

#include <gtest/gtest.h>

#include "imagefiles/PictureTestSupport.h"
#include "imagefiles/bmp/BmpFile.h"
#include "imagefiles/gif/GifAnimation.h"
#include "imagefiles/jpeg/JpegFile.h"
#include "support/TinyGif.h"

namespace dorimo {
namespace {

enum class Format { Gif, Jpeg, Bmp };

struct NameCase {
    const char* name;
    Format content;
    bool opens;
    PictureKind kind;
    bool decrypted;
};

class OpenPictureNameTest : public PictureFileTest, public testing::WithParamInterface<NameCase> {
  protected:
    void WriteContent(Format format, const std::string& name) {
        Picture picture;
        PaintUniform(picture, 3, 2, MakeColour(255, 0, 0));
        switch (format) {
            case Format::Gif:
                WriteHostFile(HostPath(name), kTinyGif);
                break;
            case Format::Jpeg:
                ASSERT_TRUE(WriteJpegFile(host, picture, DevicePath(name), 8));
                break;
            case Format::Bmp:
                ASSERT_TRUE(WriteBmpFile(picture, DevicePath(name)));
                break;
        }
    }
};

TEST_P(OpenPictureNameTest, ChoosesTheReaderByTheTailOfTheName) {
    const NameCase& c = GetParam();
    WriteContent(c.content, c.name);
    Picture picture;
    EXPECT_EQ(OpenPictureFile(host, picture, DevicePath(c.name), true, false), c.opens);
    EXPECT_EQ(picture.IsLoaded(), c.opens ? 1 : 0);
    if (c.opens) {
        EXPECT_EQ(picture.kind, c.kind);
        EXPECT_EQ(picture.decrypted, c.decrypted);
        EXPECT_EQ(picture.path, DevicePath(c.name));
        const COLORREF pixel = picture.ReadPixel(0, 0);
        EXPECT_GE(RedOf(pixel), 250);
        EXPECT_LE(GreenOf(pixel) + BlueOf(pixel), 6);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, OpenPictureNameTest,
    testing::Values(NameCase{"IMG.JPG", Format::Jpeg, true, PictureKind::Jpeg, false},
                    NameCase{"img.jpg", Format::Jpeg, true, PictureKind::Jpeg, false},
                    NameCase{"img.Jpg", Format::Jpeg, true, PictureKind::Jpeg, false},
                    NameCase{"img.dej", Format::Jpeg, true, PictureKind::Jpeg, true},
                    NameCase{"img.bmp", Format::Bmp, true, PictureKind::Bmp, false},
                    NameCase{"img.DEB", Format::Bmp, true, PictureKind::Bmp, true},
                    NameCase{"img.gif", Format::Gif, true, PictureKind::Gif, false},
                    NameCase{"img.DEG", Format::Gif, true, PictureKind::Gif, true},
                    NameCase{"img.txt", Format::Gif, true, PictureKind::Gif, false},
                    NameCase{"img.jpeg", Format::Jpeg, true, PictureKind::Jpeg, false},
                    NameCase{"img.JPE", Format::Jpeg, true, PictureKind::Jpeg, false},
                    NameCase{"img.png", Format::Jpeg, false, PictureKind::None, false},
                    NameCase{"x.bmp", Format::Gif, false, PictureKind::None, false},
                    NameCase{"x.gif", Format::Jpeg, false, PictureKind::None, false}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name) ch = ch == '.' ? '_' : ch;
        return name;
    });

class OpenPictureTest : public PictureFileTest {};

TEST_F(OpenPictureTest, InformationLineOnlyWhenAsked) {
    Picture written;
    FillPattern(written, 47, 33);
    ASSERT_TRUE(WriteBmpFile(written, DevicePath("a.bmp")));
    Picture plain, withInfo;
    ASSERT_TRUE(OpenPictureFile(host, plain, DevicePath("a.bmp"), false, false));
    ASSERT_TRUE(OpenPictureFile(host, withInfo, DevicePath("a.bmp"), false, true));
    EXPECT_EQ(FirstWrongPixel(TopDownRgb(written), TopDownRgb(plain), 47), "");
    EXPECT_NE(FirstWrongPixel(TopDownRgb(written), TopDownRgb(withInfo), 47), "");
}

TEST_F(OpenPictureTest, OnlyAnAnimatedGifLeavesSomethingToPlay) {
    // The tiny GIF with its frame twice.
    std::string twoFrames = kTinyGif;
    twoFrames.insert(twoFrames.size() - 1, kTinyGif.substr(19, 15));
    WriteHostFile(HostPath("anim.gif"), twoFrames);
    Picture picture;
    PaintUniform(picture, 3, 2, MakeColour(255, 0, 0));
    ASSERT_TRUE(WriteBmpFile(picture, DevicePath("still.bmp")));
    GifAnimation animation;
    ASSERT_TRUE(OpenPictureFile(host, picture, DevicePath("anim.gif"), true, false, &animation));
    EXPECT_EQ(picture.frameCount, 2);
    EXPECT_FALSE(animation.empty());
    ASSERT_TRUE(OpenPictureFile(host, picture, DevicePath("still.bmp"), true, false, &animation));
    EXPECT_TRUE(animation.empty());
}

TEST_F(OpenPictureTest, FailedJpegOpenKeepsThePreviousPicture) {
    Picture written;
    FillPattern(written, 12, 10);
    ASSERT_TRUE(WriteBmpFile(written, DevicePath("prev.bmp")));
    Picture picture;
    ASSERT_TRUE(OpenPictureFile(host, picture, DevicePath("prev.bmp"), false, false));
    EXPECT_FALSE(OpenPictureFile(host, picture, DevicePath("gone.jpg"), false, true));
    EXPECT_TRUE(picture.IsLoaded());
    EXPECT_EQ(picture.kind, PictureKind::Bmp);
    EXPECT_EQ(picture.path, DevicePath("prev.bmp"));
    EXPECT_EQ(FirstWrongPixel(TopDownRgb(written), TopDownRgb(picture), 12), "");
}

}  // namespace
}  // namespace dorimo
