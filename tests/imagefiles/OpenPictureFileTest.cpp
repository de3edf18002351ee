/*
 * Opens small files written on the spot and checks which reader takes them, what the Picture holds
 * afterwards and which fault comes back when reading fails. The file's name and its content are
 * chosen separately, so the tests can show that the name picks the reader and the content then has
 * to match. The other tests cover what a Picture or a GifAnimation keeps when it is used for a
 * second open.
 */
#include "imagefiles/OpenPicture.h"

#include <gtest/gtest.h>

#include "imagefiles/PictureTestSupport.h"
#include "imagefiles/bmp/BmpFile.h"
#include "imagefiles/gif/GifAnimation.h"
#include "imagefiles/jpeg/JpegFile.h"
#include "support/TinyGif.h"

namespace dorimo {
namespace {

// What is really written to the file, whatever its name says.
enum class Format { Gif, Jpeg, Bmp };

// The kind and the decrypted flag are compared only for files that open.
struct NameCase {
    const char* name;
    Format content;
    bool opens;
    PictureKind kind;
    bool decrypted;
};

class OpenPictureNameTest : public PictureFileTest, public testing::WithParamInterface<NameCase> {
  protected:
    // Every format shows red at the top left, so one pixel check serves them all; the GIF is a
    // ready-made file and does not use the painted picture. A failed ASSERT leaves only this
    // helper, and the calling test carries on.
    void WriteContent(Format format, const std::string& name) {
        Picture picture;
        PaintUniform(picture, 3, 2, MakeColour(255, 0, 0));
        switch (format) {
            case Format::Gif:
                WriteHostFile(HostPath(name), kTinyGif);
                break;
            case Format::Jpeg:
                ASSERT_TRUE(WriteJpegFile(picture, DevicePath(name), 8));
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
    EXPECT_EQ(OpenPictureFile(picture, DevicePath(c.name), true, false).ok(), c.opens);
    // A failed open into a fresh Picture must leave it unloaded, not half filled.
    EXPECT_EQ(picture.IsLoaded(), c.opens ? 1 : 0);
    if (c.opens) {
        EXPECT_EQ(picture.kind, c.kind);
        EXPECT_EQ(picture.decrypted, c.decrypted);
        EXPECT_EQ(picture.path, DevicePath(c.name));
        const COLORREF pixel = picture.ReadPixel(0, 0);
        // JPEG does not keep colours exactly, so pure red may come back slightly off.
        EXPECT_GE(RedOf(pixel), 250);
        EXPECT_LE(GreenOf(pixel) + BlueOf(pixel), 6);
    }
}

// Endings count in any case, and .dej, .deb and .deg mean the same formats with the decrypted flag
// set. The GIF named .txt still opens, while x.bmp holding a GIF and x.gif holding a JPEG fail:
// the content is not used to look for a better reader.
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
        // gtest allows only letters, digits and underscores in these names, so the dot is
        // replaced. Letter case stays, which keeps img.jpg and img.Jpg apart, as names must be
        // unique.
        std::string name = info.param.name;
        for (char& ch : name) ch = ch == '.' ? '_' : ch;
        return name;
    });

class OpenPictureTest : public PictureFileTest {};

// The last argument asks for the line. It fills info.text only, so both opens must give the same
// pixels as the picture written.
TEST_F(OpenPictureTest, InformationLineOnlyWhenAsked) {
    Picture written;
    FillPattern(written, 47, 33);
    ASSERT_TRUE(WriteBmpFile(written, DevicePath("a.bmp")));
    Picture plain, withInfo;
    ASSERT_TRUE(OpenPictureFile(plain, DevicePath("a.bmp"), false, false));
    ASSERT_TRUE(OpenPictureFile(withInfo, DevicePath("a.bmp"), false, true));
    EXPECT_EQ(FirstWrongPixel(TopDownRgb(written), TopDownRgb(plain), 47), "");
    // The preview draws the line over the picture as it shows it; the pixels stay the file's.
    EXPECT_EQ(FirstWrongPixel(TopDownRgb(written), TopDownRgb(withInfo), 47), "");
    EXPECT_EQ(plain.info.text, u"");
    EXPECT_TRUE(withInfo.info.text.starts_with(u" 47 x 33 "));
}

TEST_F(OpenPictureTest, OnlyAnAnimatedGifLeavesSomethingToPlay) {
    // The tiny GIF with its frame twice.
    std::string twoFrames = kTinyGif;
    // The 15 bytes from offset 19 are the frame. The copy goes in before the last byte, the
    // trailer that ends a GIF; after it the second frame would not be read.
    twoFrames.insert(twoFrames.size() - 1, kTinyGif.substr(19, 15));
    WriteHostFile(HostPath("anim.gif"), twoFrames);
    Picture picture;
    PaintUniform(picture, 3, 2, MakeColour(255, 0, 0));
    ASSERT_TRUE(WriteBmpFile(picture, DevicePath("still.bmp")));
    GifAnimation animation;
    ASSERT_TRUE(OpenPictureFile(picture, DevicePath("anim.gif"), true, false, &animation));
    EXPECT_EQ(picture.frameCount, 2);
    EXPECT_FALSE(animation.empty());
    // The same animation object is handed in again. Opening a still picture has to empty it, or
    // the frames of the earlier GIF would still be there to play.
    ASSERT_TRUE(OpenPictureFile(picture, DevicePath("still.bmp"), true, false, &animation));
    EXPECT_TRUE(animation.empty());
}

// A viewer can go on showing what it had when the next file is missing: the pixels, kind and path
// all stay those of the earlier picture.
TEST_F(OpenPictureTest, FailedJpegOpenKeepsThePreviousPicture) {
    Picture written;
    FillPattern(written, 12, 10);
    ASSERT_TRUE(WriteBmpFile(written, DevicePath("prev.bmp")));
    Picture picture;
    ASSERT_TRUE(OpenPictureFile(picture, DevicePath("prev.bmp"), false, false));
    EXPECT_FALSE(OpenPictureFile(picture, DevicePath("gone.jpg"), false, true));
    EXPECT_TRUE(picture.IsLoaded());
    EXPECT_EQ(picture.kind, PictureKind::Bmp);
    EXPECT_EQ(picture.path, DevicePath("prev.bmp"));
    EXPECT_EQ(FirstWrongPixel(TopDownRgb(written), TopDownRgb(picture), 12), "");
}

// What each reader says went wrong, by a small file that shows it.
struct FaultCase {
    // Also decides how the test sets up: a name starting with "dir" becomes a directory.
    const char* name;
    std::string content;  // nothing written when empty and the name has no "dir"
    PictureFault fault;
};

// Builds the 54 bytes in front of a BMP's pixels, a 14-byte file header and a 40-byte info header,
// so that a single field can be made wrong. Fields not set here stay zero.
std::string BmpHeader(std::int32_t width, std::int32_t height, std::uint16_t bits,
                      std::uint32_t compression) {
    std::string h(54, '\0');
    // Stores the lowest byte first, as BMP wants it: 60000 is 0xEA60 and becomes 60 EA 00 00.
    const auto put32 = [&h](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) h[at + i] = char(v >> (8 * i));
    };
    h[0] = 'B';
    h[1] = 'M';
    // The pixels start at byte 54, right behind both headers, and the 40 after it is the info
    // header's own size.
    put32(10, 54);
    put32(14, 40);
    put32(18, std::uint32_t(width));
    put32(22, std::uint32_t(height));
    // One colour plane, the value the format prescribes. The bit depth two bytes further on gets
    // its low byte only, which is enough for depths up to 255.
    h[26] = 1;
    h[28] = char(bits);
    put32(30, compression);
    return h;
}

class OpenPictureFaultTest : public PictureFileTest,
                             public testing::WithParamInterface<FaultCase> {};

TEST_P(OpenPictureFaultTest, NamesWhatWentWrong) {
    const FaultCase& c = GetParam();
    const std::string name = c.name;
    // A directory under a picture's name can be found but not read as a file, which tells
    // NotReadable from NotFound.
    if (name.starts_with("dir")) {
        std::filesystem::create_directory(HostPath(name));
    } else if (!c.content.empty()) {
        WriteHostFile(HostPath(name), c.content);
    }
    Picture picture;
    const PictureResult read = OpenPictureFile(picture, DevicePath(name), true, false);
    // The test stops here if the file opened after all, since there would be no fault to compare.
    ASSERT_FALSE(read);
    EXPECT_EQ(read.fault(), c.fault) << DescribeFault(read.fault());
    EXPECT_FALSE(picture.IsLoaded());
}

// Each file gets past the earlier checks and fails at one point. cut.gif ends after 9 bytes,
// inside the 13 that open a GIF. block.gif has 0x2B where a block must start, which is no block's
// first byte. huge.gif claims 65535 x 65535, and huge.bmp would need 60000 x 60000 x 3 bytes, over
// 10 billion. cut.bmp has a good header but none of its 48 pixel bytes, while deep.bmp and
// packed.bmp carry data behind a bit depth or compression the reader does not take.
INSTANTIATE_TEST_SUITE_P(
    Faults, OpenPictureFaultTest,
    testing::Values(FaultCase{"absent.gif", "", PictureFault::NotFound},
                    FaultCase{"absent.jpg", "", PictureFault::NotFound},
                    FaultCase{"absent.bmp", "", PictureFault::NotFound},
                    FaultCase{"dir.gif", "", PictureFault::NotReadable},
                    FaultCase{"notes.gif", "plain text, not a picture", PictureFault::NotAPicture},
                    FaultCase{"notes.jpg", "plain text, not a picture", PictureFault::NotAPicture},
                    FaultCase{"notes.bmp", "plain text, not a picture", PictureFault::NotAPicture},
                    FaultCase{"cut.gif", kTinyGif.substr(0, 9), PictureFault::Damaged},
                    FaultCase{"block.gif", kTinyGif.substr(0, 19) + "\x2B", PictureFault::Damaged},
                    FaultCase{"huge.gif", "GIF89a\xFF\xFF\xFF\xFF" + std::string("\0\0\0;", 4),
                              PictureFault::TooLarge},
                    FaultCase{"cut.bmp", BmpHeader(4, 4, 24, 0), PictureFault::Damaged},
                    FaultCase{"huge.bmp", BmpHeader(60000, 60000, 24, 0) + "xx",
                              PictureFault::TooLarge},
                    FaultCase{"deep.bmp", BmpHeader(4, 4, 7, 0) + std::string(64, 'x'),
                              PictureFault::Unsupported},
                    FaultCase{"packed.bmp", BmpHeader(4, 4, 24, 9) + std::string(64, 'x'),
                              PictureFault::Unsupported}),
    [](const auto& info) {
        // Dots are not allowed in gtest names here either, so absent.gif becomes absent_gif.
        std::string name = info.param.name;
        for (char& ch : name) ch = ch == '.' ? '_' : ch;
        return name;
    });

}  // namespace
}  // namespace dorimo
