/*
 * Tests reading, writing, measuring and preview scaling of JPEG pictures, in files and in memory.
 * Most tests write a picture through the fixture, sometimes cut or patch the resulting bytes, then
 * read the file back and check its pixels, the picture's fields and the fault and library messages
 * in the result. DevicePath names a file for the code under test, and HostPath names the same file
 * for the standard library and outside tools. The quality cases run ImageMagick's identify, so it
 * has to be installed.
 */
#include "imagefiles/jpeg/JpegFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

#include "imagefiles/InfoOverlay.h"
#include "imagefiles/PictureTestSupport.h"
#include "imagefiles/jpeg/ManyScanJpeg.h"
#include "platform/Utf8.h"

namespace dorimo {
namespace {

class JpegFileTest : public PictureFileTest {
  protected:
    // Returns the bytes written, so that a test can cut, patch or compare them. A failed write is
    // recorded with EXPECT because ASSERT cannot be used in a function that returns a value; the
    // test therefore goes on after it.
    std::string Write(const Picture& picture, const std::string& name, int level = 8) {
        EXPECT_TRUE(WriteJpegFile(picture, DevicePath(name), level));
        return ReadHostFile(HostPath(name));
    }
};

struct QualityCase {
    int level;
    // Text, because it is compared with what identify prints.
    const char* quality;
};

class JpegQualityTest : public JpegFileTest, public testing::WithParamInterface<QualityCase> {};

// identify works the quality out from the quantisation tables in the file, so this checks what was
// really encoded: level 8 must come back as 80.
TEST_P(JpegQualityTest, LevelTimesTenIsTheLibraryQuality) {
    Picture picture;
    FillPattern(picture, 47, 33);
    Write(picture, "q.jpg", GetParam().level);
    const auto out = HostPath("q.txt");
    // Asserted on its own so that a missing or failing tool shows here and not as a wrong quality.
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
    // A flat colour has no detail for the compression to lose, so at level 10 little but rounding
    // can shift it.
    PaintUniform(written, width, height, MakeColour(40, 120, 220));
    Write(written, "rt.jpg", 10);
    Picture read;
    const PictureResult result = ReadJpegFile(read, DevicePath("rt.jpg"), false);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result.libraryMessages().empty());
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
}

// 1 × 1 and 47 × 33 do not fill whole 8 × 8 blocks, so the padding at the right and bottom edges
// must not reach the picture; 240 × 320 divides evenly.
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
    ASSERT_TRUE(ReadJpegFile(read, DevicePath("a.jpg"), false));
    // Taken before the second read: an equal size must keep this very buffer, not merely an equal
    // one.
    std::uint8_t* const surface = read.bits();
    ASSERT_TRUE(ReadJpegFile(read, DevicePath("b.jpg"), false));
    EXPECT_EQ(read.bits(), surface);
    Picture fresh;
    ASSERT_TRUE(ReadJpegFile(fresh, DevicePath("b.jpg"), false));
    // Comparing the whole buffer with that of a fresh picture also finds bytes left over from the
    // first pattern, which a look at the pixels alone could miss.
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(read.bits()), read.imageSize()),
              std::string_view(reinterpret_cast<const char*>(fresh.bits()), fresh.imageSize()));
    // One column wider, so the picture must now take the new size and again match a fresh read
    // throughout.
    ASSERT_TRUE(ReadJpegFile(read, DevicePath("c.jpg"), false));
    ASSERT_TRUE(ReadJpegFile(fresh, DevicePath("c.jpg"), false));
    EXPECT_EQ(read.width(), 48);
    EXPECT_EQ(read.imageSize(), fresh.imageSize());
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(read.bits()), read.imageSize()),
              std::string_view(reinterpret_cast<const char*>(fresh.bits()), fresh.imageSize()));
}

// Swapped red and blue would cancel out if our own reader checked our own writer; a second decoder
// shows the mistake.
TEST_F(JpegFileTest, PureRedStaysRedInAnotherViewer) {
    Picture red;
    PaintUniform(red, 16, 16, MakeColour(255, 0, 0));
    Write(red, "red.jpg");
    const auto pixels = MagickPixels(HostPath("red.jpg"));
    ASSERT_TRUE(pixels);
    EXPECT_EQ(FirstWrongPixel(TopDownRgb(red), *pixels, 16, 3), "");
}

TEST_F(JpegFileTest, GifNamedJpgIsNotAPictureInTheLibrarysWords) {
    WriteHostFile(HostPath("x.jpg"), "GIF89a\x01\0\x01\0\0\0\0;");
    Picture picture;
    const PictureResult read = ReadJpegFile(picture, DevicePath("x.jpg"), true);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.fault(), PictureFault::NotAPicture);
    EXPECT_FALSE(picture.IsLoaded());
    // 0x47 0x49 are the letters G and I; a JPEG starts with 0xFF 0xD8. The contents decide, not
    // the extension.
    EXPECT_EQ(read.libraryMessages(),
              std::vector<std::u16string>{u"Not a JPEG file: starts with 0x47 0x49"});
}

TEST_F(JpegFileTest, UnopenablePathLeavesThePreviousPicture) {
    Picture picture;
    FillPattern(picture, 9, 7);
    // The fields are set by hand to make this a loaded picture of another kind, so that a change
    // to one of them by the failed read shows.
    picture.SetLoaded(true);
    picture.kind = PictureKind::Bmp;
    picture.frameCount = 1;
    picture.path = u"\\before.bmp";
    const RgbPixels before = TopDownRgb(picture);
    const PictureResult read = ReadJpegFile(picture, DevicePath("absent.jpg"), true);
    ASSERT_FALSE(read);
    // The file is missing, so the read fails with a fault of its own and no library message, and
    // the old picture stays loaded.
    EXPECT_EQ(read.fault(), PictureFault::NotFound);
    EXPECT_TRUE(read.libraryMessages().empty());
    EXPECT_TRUE(picture.IsLoaded());
    EXPECT_EQ(picture.kind, PictureKind::Bmp);
    EXPECT_EQ(picture.frameCount, 1);
    EXPECT_EQ(picture.path, u"\\before.bmp");
    EXPECT_EQ(FirstWrongPixel(before, TopDownRgb(picture), 9), "");
}

TEST_F(JpegFileTest, TruncatedFileWarnsOnceAndStillOpens) {
    Picture picture;
    FillPattern(picture, 64, 64);
    const std::string file = Write(picture, "full.jpg");
    // A file cut in half still counts as a success: the picture is loaded and the damage is
    // reported only as a single library message. Callers that care must look at the messages as
    // well as the result.
    WriteHostFile(HostPath("cut.jpg"), file.substr(0, file.size() / 2));
    Picture read;
    const PictureResult result = ReadJpegFile(read, DevicePath("cut.jpg"), false);
    EXPECT_TRUE(result);
    EXPECT_TRUE(read.IsLoaded());
    EXPECT_EQ(result.libraryMessages().size(), 1u);
}

TEST_F(JpegFileTest, HugeSizeInTheHeaderFailsCleanly) {
    Picture picture;
    FillPattern(picture, 8, 8);
    std::string file = Write(picture, "small.jpg");
    // 0xFF 0xC0 marks the baseline frame header. After the marker come two length bytes and one
    // for precision, so height and width are the four bytes at offset 5.
    const std::size_t sof = file.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    // 65500 is the most libjpeg allows per side, so neither side is out of range by itself;
    // together they ask for about 4.29 billion pixels.
    file.replace(sof + 5, 4, "\xFF\xDC\xFF\xDC");  // 65500 × 65500
    WriteHostFile(HostPath("huge.jpg"), file);
    Picture read;
    const PictureResult result = ReadJpegFile(read, DevicePath("huge.jpg"), false);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.fault(), PictureFault::TooLarge);
    EXPECT_FALSE(read.IsLoaded());
    EXPECT_EQ(result.libraryMessages().size(), 1u);
}

// Each scan of a progressive file can cost a pass over the image while taking few bytes, so a
// small file could keep the decoder busy for very long. Past 500 scans it is refused as damaged.
TEST_F(JpegFileTest, ProgressiveFileWithEndlessScansIsRefused) {
    const std::vector<std::uint8_t> file = ManyScanGreyJpeg();
    Picture picture;
    const PictureResult result = DecodeJpeg(picture, file);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.fault(), PictureFault::Damaged);
    EXPECT_EQ(result.libraryMessages(),
              std::vector<std::u16string>{u"Progressive JPEG file has more than 500 scans"});
}

TEST_F(JpegFileTest, WritingOverAFileReplacesItCompletely) {
    Picture big, small;
    FillPattern(big, 200, 200);
    FillPattern(small, 4, 4);
    Write(big, "over.jpg");
    const std::string alone = Write(small, "alone.jpg");
    // The old file is much longer, and a decoder would ignore a leftover tail after the end
    // marker. Only comparing the bytes with a file written on its own shows that nothing remained.
    EXPECT_EQ(Write(small, "over.jpg"), alone);
}

TEST_F(JpegFileTest, UncreatableFileIsTheLibraryWriteError) {
    Picture picture;
    FillPattern(picture, 4, 4);
    const PictureResult written = WriteJpegFile(picture, DevicePath("missing/x.jpg"), 8);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.fault(), PictureFault::NotWritten);
    // The library's message speaks of disk space whatever the cause; the error code is what tells
    // that the folder is missing.
    EXPECT_EQ(written.why(), std::errc::no_such_file_or_directory);
    EXPECT_EQ(written.libraryMessages(),
              std::vector<std::u16string>{u"Output file write error --- out of disk space?"});
    EXPECT_FALSE(std::filesystem::exists(HostPath("missing")));
}

TEST_F(JpegFileTest, FullDiskIsTheLibraryWriteError) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    // /dev/full can be opened but fails each write for lack of space. The link gives it a name in
    // the test folder, and the writer has to write through that link for the failure to occur.
    std::filesystem::create_symlink("/dev/full", HostPath("full.jpg"));
    Picture picture;
    FillPattern(picture, 64, 64);
    const PictureResult written = WriteJpegFile(picture, DevicePath("full.jpg"), 8);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.fault(), PictureFault::NotWritten);
    EXPECT_EQ(written.libraryMessages().size(), 1u);
}

TEST_F(JpegFileTest, PictureWithoutSurfaceWritesNothing) {
    Picture empty;
    const PictureResult written = WriteJpegFile(empty, DevicePath("none.jpg"), 8);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.fault(), PictureFault::NoSurface);
    // An empty picture must be refused without leaving an empty file behind.
    EXPECT_FALSE(std::filesystem::exists(HostPath("none.jpg")));
}

TEST_F(JpegFileTest, DecryptedCopyIsMarkedEncoded) {
    Picture picture;
    PaintUniform(picture, 240, 40, 0xFFFFFF);
    Write(picture, "qkdr_tdec.dej");
    Picture read;
    // The bytes are an ordinary JPEG like that of the round trip test, which reads back unmarked,
    // so the mark does not come from the contents.
    ASSERT_TRUE(ReadJpegFile(read, DevicePath("qkdr_tdec.dej"), true));
    EXPECT_EQ(read.kind, PictureKind::Jpeg);
    EXPECT_TRUE(read.decrypted);
    EXPECT_TRUE(read.info.text.starts_with(u" 240 x 40 Encoded ")) << ToUtf8(read.info.text);
}

// For a preview a large photo is decoded at 1/2, 1/4 or 1/8: the smallest that is still scaled
// down to where the pane shows it; a photo that fits the pane is decoded whole.
TEST_F(JpegFileTest, APreviewDecodesAtTheSmallestScaleThatStillCoversThePane) {
    Picture photo;
    FillPattern(photo, 960, 720);
    Write(photo, "photo.jpg");
    const struct {
        PreviewFit fit;
        Extent decoded;
    } cases[] = {
        {{{480, 300}, {480, 260}}, {480, 360}},
        {{{240, 180}, {240, 100}}, {480, 360}},  // 240 × 180 would fit the pane unscaled
        {{{100, 60}, {100, 60}}, {120, 90}},
        {{{1200, 900}, {1200, 860}}, {960, 720}},
    };
    // The scaled sizes are 480 × 360, 240 × 180 and 120 × 90. For 100 × 60 even the last is still
    // shrunk, so 1/8 is enough; 1200 × 900 has room for the whole photo, so it is not reduced.
    for (const auto& c : cases) {
        Picture read;
        ASSERT_TRUE(ReadJpegFile(read, DevicePath("photo.jpg"), true, c.fit));
        // The extra parentheses keep the commas in the braces from splitting the macro's
        // arguments.
        EXPECT_EQ((Extent{read.width(), read.height()}), c.decoded) << c.fit.pane.w;
        // The overlay gives the size of the photo itself, not the reduced size it was decoded at.
        EXPECT_TRUE(read.info.text.starts_with(u" 960 x 720 ")) << ToUtf8(read.info.text);
    }
}

TEST_F(JpegFileTest, ReadOnlyFileOpens) {
    Picture picture;
    FillPattern(picture, 10, 10);
    Write(picture, "ro.jpg");
    // Nobody has write permission, so the reader must ask for read access only.
    std::filesystem::permissions(HostPath("ro.jpg"), std::filesystem::perms::owner_read);
    Picture read;
    EXPECT_TRUE(ReadJpegFile(read, DevicePath("ro.jpg"), false));
}

TEST_F(JpegFileTest, SizeFromTheHeader) {
    Picture picture;
    // Width and height differ, so mixing them up shows; the JPEG header stores the height first.
    FillPattern(picture, 240, 320);
    Write(picture, "size.jpg");
    JpegSize size;
    ASSERT_TRUE(ReadJpegSize(DevicePath("size.jpg"), size));
    EXPECT_EQ(size.width, 240);
    EXPECT_EQ(size.height, 320);
}

TEST_F(JpegFileTest, InMemoryHalvesMatchTheFiles) {
    Picture picture;
    FillPattern(picture, 47, 33);
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(EncodeJpeg(picture, 8, bytes));
    const std::string file = Write(picture, "mem.jpg");
    // Both ways of encoding must give identical bytes, so the pixel comparison below tests only
    // the two ways of decoding.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), file);
    Picture fromMemory, fromFile;
    ASSERT_TRUE(DecodeJpeg(fromMemory, bytes));
    ASSERT_TRUE(ReadJpegFile(fromFile, DevicePath("mem.jpg"), false));
    EXPECT_EQ(FirstWrongPixel(TopDownRgb(fromFile), TopDownRgb(fromMemory), 47), "");
}

}  // namespace
}  // namespace dorimo
