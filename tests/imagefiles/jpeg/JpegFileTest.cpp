#include "imagefiles/jpeg/JpegFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

#include "imagefiles/InfoOverlay.h"
#include "imagefiles/PictureTestSupport.h"
#include "imagefiles/jpeg/ManyScanJpeg.h"

namespace dorimo {
namespace {

class JpegFileTest : public PictureFileTest {
  protected:
    std::string Write(const Picture& picture, const std::string& name, int level = 8) {
        EXPECT_TRUE(WriteJpegFile(host, picture, DevicePath(name), level));
        return ReadHostFile(HostPath(name));
    }
    std::size_t LibraryBoxes() const {
        std::size_t boxes = 0;
        for (const auto& m : host.messages()) {
            boxes += m.caption == u"JPEG Library Error" && m.icon == MessageIcon::Error;
        }
        return boxes;
    }
};

struct QualityCase {
    int level;
    const char* quality;
};

class JpegQualityTest : public JpegFileTest, public testing::WithParamInterface<QualityCase> {};

TEST_P(JpegQualityTest, LevelTimesTenIsTheLibraryQuality) {
    Picture picture;
    FillPattern(picture, 47, 33);
    Write(picture, "q.jpg", GetParam().level);
    const auto out = HostPath("q.txt");
    ASSERT_EQ(
        std::system(
            ("identify -format %Q " + Quoted(HostPath("q.jpg")) + " > " + Quoted(out)).c_str()),
        0);
    EXPECT_EQ(ReadHostFile(out), GetParam().quality);
}

INSTANTIATE_TEST_SUITE_P(Levels, JpegQualityTest,
                         testing::Values(QualityCase{5, "50"}, QualityCase{8, "80"},
                                         QualityCase{10, "100"}));

struct SizeCase {
    int width;
    int height;
};

class JpegRoundTripTest : public JpegFileTest, public testing::WithParamInterface<SizeCase> {};

TEST_P(JpegRoundTripTest, KeepsSizeAndColours) {
    const auto [width, height] = GetParam();
    Picture written;
    PaintUniform(written, width, height, MakeColour(40, 120, 220));
    Write(written, "rt.jpg", 10);
    Picture read;
    ASSERT_TRUE(ReadJpegFile(host, read, DevicePath("rt.jpg"), false));
    EXPECT_EQ(read.width(), width);
    EXPECT_EQ(read.height(), height);
    EXPECT_EQ(FirstWrongPixel(TopDownRgb(written), TopDownRgb(read), width, 3), "");
    EXPECT_EQ(read.kind, PictureKind::Jpeg);
    EXPECT_FALSE(read.decrypted);
    EXPECT_TRUE(read.IsLoaded());
    EXPECT_EQ(read.frameCount, 1);
    EXPECT_EQ(read.currentFrame, 0);
    EXPECT_EQ(read.frameDelayMs, 0);
    EXPECT_EQ(read.paletteCount, 0);
    EXPECT_FALSE(read.hasTransparency);
    EXPECT_EQ(read.path, DevicePath("rt.jpg"));
    EXPECT_TRUE(host.messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Sizes, JpegRoundTripTest,
                         testing::Values(SizeCase{1, 1}, SizeCase{47, 33}, SizeCase{240, 320}));

TEST_F(JpegFileTest, ASecondPictureOfTheSameSizeIsReadIntoTheSameSurface) {
    Picture pattern, uniform, wider;
    FillPattern(pattern, 47, 33);
    PaintUniform(uniform, 47, 33, MakeColour(200, 30, 90));
    FillPattern(wider, 48, 33);
    Write(pattern, "a.jpg");
    Write(uniform, "b.jpg");
    Write(wider, "c.jpg");
    Picture read;
    ASSERT_TRUE(ReadJpegFile(host, read, DevicePath("a.jpg"), false));
    std::uint8_t* const surface = read.bits();
    ASSERT_TRUE(ReadJpegFile(host, read, DevicePath("b.jpg"), false));
    EXPECT_EQ(read.bits(), surface);
    Picture fresh;
    ASSERT_TRUE(ReadJpegFile(host, fresh, DevicePath("b.jpg"), false));
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(read.bits()), read.imageSize()),
              std::string_view(reinterpret_cast<const char*>(fresh.bits()), fresh.imageSize()));
    ASSERT_TRUE(ReadJpegFile(host, read, DevicePath("c.jpg"), false));
    ASSERT_TRUE(ReadJpegFile(host, fresh, DevicePath("c.jpg"), false));
    EXPECT_EQ(read.width(), 48);
    EXPECT_EQ(read.imageSize(), fresh.imageSize());
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(read.bits()), read.imageSize()),
              std::string_view(reinterpret_cast<const char*>(fresh.bits()), fresh.imageSize()));
}

TEST_F(JpegFileTest, PureRedStaysRedInAnotherViewer) {
    Picture red;
    PaintUniform(red, 16, 16, MakeColour(255, 0, 0));
    Write(red, "red.jpg");
    const auto pixels = MagickPixels(HostPath("red.jpg"));
    ASSERT_TRUE(pixels);
    EXPECT_EQ(FirstWrongPixel(TopDownRgb(red), *pixels, 16, 3), "");
}

TEST_F(JpegFileTest, GifNamedJpgShowsTheLibraryMessageAndFails) {
    WriteHostFile(HostPath("x.jpg"), "GIF89a\x01\0\x01\0\0\0\0;");
    Picture picture;
    EXPECT_FALSE(ReadJpegFile(host, picture, DevicePath("x.jpg"), true));
    EXPECT_FALSE(picture.IsLoaded());
    ASSERT_EQ(LibraryBoxes(), 1u);
    EXPECT_EQ(host.messages()[0].text, u"Not a JPEG file: starts with 0x47 0x49");
}

TEST_F(JpegFileTest, UnopenablePathLeavesThePreviousPicture) {
    Picture picture;
    FillPattern(picture, 9, 7);
    picture.SetLoaded(true);
    picture.kind = PictureKind::Bmp;
    picture.frameCount = 1;
    picture.path = u"\\before.bmp";
    const RgbPixels before = TopDownRgb(picture);
    EXPECT_FALSE(ReadJpegFile(host, picture, DevicePath("absent.jpg"), true));
    EXPECT_TRUE(picture.IsLoaded());
    EXPECT_EQ(picture.kind, PictureKind::Bmp);
    EXPECT_EQ(picture.frameCount, 1);
    EXPECT_EQ(picture.path, u"\\before.bmp");
    EXPECT_EQ(FirstWrongPixel(before, TopDownRgb(picture), 9), "");
    EXPECT_TRUE(host.messages().empty());
}

TEST_F(JpegFileTest, TruncatedFileWarnsOnceAndStillOpens) {
    Picture picture;
    FillPattern(picture, 64, 64);
    const std::string file = Write(picture, "full.jpg");
    WriteHostFile(HostPath("cut.jpg"), file.substr(0, file.size() / 2));
    Picture read;
    EXPECT_TRUE(ReadJpegFile(host, read, DevicePath("cut.jpg"), false));
    EXPECT_TRUE(read.IsLoaded());
    EXPECT_EQ(LibraryBoxes(), 1u);
}

TEST_F(JpegFileTest, HugeSizeInTheHeaderFailsCleanly) {
    Picture picture;
    FillPattern(picture, 8, 8);
    std::string file = Write(picture, "small.jpg");
    const std::size_t sof = file.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    file.replace(sof + 5, 4, "\xFF\xDC\xFF\xDC");  // 65500 × 65500
    WriteHostFile(HostPath("huge.jpg"), file);
    Picture read;
    EXPECT_FALSE(ReadJpegFile(host, read, DevicePath("huge.jpg"), false));
    EXPECT_FALSE(read.IsLoaded());
    EXPECT_EQ(LibraryBoxes(), 1u);
}

TEST_F(JpegFileTest, ProgressiveFileWithEndlessScansIsRefused) {
    const std::vector<std::uint8_t> file = ManyScanGreyJpeg();
    Picture picture;
    EXPECT_FALSE(DecodeJpeg(host, picture, file));
    ASSERT_EQ(LibraryBoxes(), 1u);
    EXPECT_EQ(host.messages()[0].text, u"Progressive JPEG file has more than 500 scans");
}

TEST_F(JpegFileTest, WritingOverAFileReplacesItCompletely) {
    Picture big, small;
    FillPattern(big, 200, 200);
    FillPattern(small, 4, 4);
    Write(big, "over.jpg");
    const std::string alone = Write(small, "alone.jpg");
    EXPECT_EQ(Write(small, "over.jpg"), alone);
}

TEST_F(JpegFileTest, UncreatableFileIsTheLibraryWriteError) {
    Picture picture;
    FillPattern(picture, 4, 4);
    EXPECT_FALSE(WriteJpegFile(host, picture, DevicePath("missing/x.jpg"), 8));
    ASSERT_EQ(LibraryBoxes(), 1u);
    EXPECT_EQ(host.messages()[0].text, u"Output file write error --- out of disk space?");
    EXPECT_FALSE(std::filesystem::exists(HostPath("missing")));
}

TEST_F(JpegFileTest, FullDiskIsTheLibraryWriteError) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    std::filesystem::create_symlink("/dev/full", HostPath("full.jpg"));
    Picture picture;
    FillPattern(picture, 64, 64);
    EXPECT_FALSE(WriteJpegFile(host, picture, DevicePath("full.jpg"), 8));
    EXPECT_EQ(LibraryBoxes(), 1u);
}

TEST_F(JpegFileTest, PictureWithoutSurfaceIsABitmapError) {
    Picture empty;
    EXPECT_FALSE(WriteJpegFile(host, empty, DevicePath("none.jpg"), 8));
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages()[0].text, u"Bitmap Error");
    EXPECT_FALSE(std::filesystem::exists(HostPath("none.jpg")));
}

TEST_F(JpegFileTest, DecryptedCopyIsMarkedEncoded) {
    Picture picture;
    PaintUniform(picture, 240, 40, 0xFFFFFF);
    Write(picture, "qkdr_tdec.dej");
    Picture read;
    ASSERT_TRUE(ReadJpegFile(host, read, DevicePath("qkdr_tdec.dej"), true));
    EXPECT_EQ(read.kind, PictureKind::Jpeg);
    EXPECT_TRUE(read.decrypted);
    EXPECT_EQ(FormatInfoText(read, 100, std::nullopt), u" 240 x 40 Encoded 100 bytes");
}

TEST_F(JpegFileTest, ReadOnlyFileOpens) {
    Picture picture;
    FillPattern(picture, 10, 10);
    Write(picture, "ro.jpg");
    std::filesystem::permissions(HostPath("ro.jpg"), std::filesystem::perms::owner_read);
    Picture read;
    EXPECT_TRUE(ReadJpegFile(host, read, DevicePath("ro.jpg"), false));
}

TEST_F(JpegFileTest, SizeFromTheHeader) {
    Picture picture;
    FillPattern(picture, 240, 320);
    Write(picture, "size.jpg");
    const auto size = ReadJpegSize(host, DevicePath("size.jpg"));
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 240);
    EXPECT_EQ(size->height, 320);
}

TEST_F(JpegFileTest, InMemoryHalvesMatchTheFiles) {
    Picture picture;
    FillPattern(picture, 47, 33);
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(EncodeJpeg(host, picture, 8, bytes));
    const std::string file = Write(picture, "mem.jpg");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), file);
    Picture fromMemory, fromFile;
    ASSERT_TRUE(DecodeJpeg(host, fromMemory, bytes));
    ASSERT_TRUE(ReadJpegFile(host, fromFile, DevicePath("mem.jpg"), false));
    EXPECT_EQ(FirstWrongPixel(TopDownRgb(fromFile), TopDownRgb(fromMemory), 47), "");
}

}  // namespace
}  // namespace dorimo
