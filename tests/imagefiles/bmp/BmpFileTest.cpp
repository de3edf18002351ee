/*
 * Checks that pictures are written as 24-bit BMP files with 54 bytes of headers, and that loading
 * such files gives back the pixels and the expected state. A test fills a Picture, writes it under
 * its DevicePath, then looks at the same file through its HostPath or loads it into a second
 * Picture. Failing calls are covered too: a write must not create folders, and a read must leave
 * its target picture as it was. The last argument of ReadBmpFile decides whether the info line is
 * filled in.
 */
#include "imagefiles/bmp/BmpFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "imagefiles/InfoOverlay.h"
#include "imagefiles/PictureTestSupport.h"

namespace dorimo {
namespace {

class BmpFileTest : public PictureFileTest {};

// Works from the highest byte down, so the byte at the offset ends up lowest: 3A 00 00 00 gives
// 58. The unsigned cast keeps bytes from 0x80 up from being sign-extended over the others.
std::uint32_t Le32At(const std::string& bytes, std::size_t offset) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | std::uint8_t(bytes[offset + std::size_t(i)]);
    return v;
}

// A row is three bytes a pixel, rounded up to a multiple of four, and the file adds 54: 3 by 2
// pixels take 9 bytes a row, padded to 12, so 54 + 2 * 12 = 78.
struct SizeCase {
    int width;
    int height;
    std::uint32_t rowBytes;
    std::uint32_t fileBytes;
};

class BmpSizeTest : public BmpFileTest, public testing::WithParamInterface<SizeCase> {};

TEST_P(BmpSizeTest, FileHoldsHeadersAndPaddedRows) {
    const SizeCase& c = GetParam();
    Picture picture;
    FillPattern(picture, c.width, c.height);
    ASSERT_TRUE(WriteBmpFile(picture, DevicePath("size.bmp")));
    const std::string file = ReadHostFile(HostPath("size.bmp"));
    ASSERT_EQ(file.size(), c.fileBytes);
    EXPECT_EQ(Le32At(file, 2), c.fileBytes);
    EXPECT_EQ(Le32At(file, 34), c.rowBytes * std::uint32_t(c.height));
    // Rows are stored as the picture holds them in memory, in the same order and with the same
    // padding.
    EXPECT_EQ(std::string_view(file).substr(54),
              std::string_view(reinterpret_cast<const char*>(picture.bits()),
                               std::size_t(picture.imageSize())));
}

INSTANTIATE_TEST_SUITE_P(Sizes, BmpSizeTest,
                         testing::Values(SizeCase{240, 320, 720, 230454}, SizeCase{1, 1, 4, 58},
                                         SizeCase{3, 2, 12, 78}, SizeCase{5, 1, 16, 70}));

TEST_F(BmpFileTest, HeadersAreExactlyTheFixedFields) {
    Picture picture;
    PaintUniform(picture, 1, 1, MakeColour(0x30, 0x20, 0x10));
    ASSERT_TRUE(WriteBmpFile(picture, DevicePath("one.bmp")));
    // The literal holds zero bytes, so its length must be given: 54 header bytes and one pixel,
    // blue first. The file's 58th byte is row padding and is not compared.
    const std::string expected(
        "BM\x3A\0\0\0\0\0\0\0\x36\0\0\0"
        "\x28\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x18\0\0\0\0\0\x04\0\0\0"
        "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"
        "\x10\x20\x30",
        57);
    EXPECT_EQ(ReadHostFile(HostPath("one.bmp")).substr(0, 57), expected);
}

TEST_F(BmpFileTest, RoundTripKeepsSizeAndPixels) {
    Picture written;
    // A row of 47 pixels is 141 bytes, padded to 144, so a reader that missed the padding would
    // shift the rows after the first.
    FillPattern(written, 47, 33);
    ASSERT_TRUE(WriteBmpFile(written, DevicePath("odd.bmp")));
    Picture read;
    ASSERT_TRUE(ReadBmpFile(read, DevicePath("odd.bmp"), false));
    EXPECT_EQ(read.width(), 47);
    EXPECT_EQ(read.height(), 33);
    EXPECT_EQ(FirstWrongPixel(TopDownRgb(written), TopDownRgb(read), 47), "");
    EXPECT_EQ(read.kind, PictureKind::Bmp);
    EXPECT_FALSE(read.decrypted);
    EXPECT_TRUE(read.IsLoaded());
    EXPECT_EQ(read.frameCount, 1);
    EXPECT_EQ(read.frameDelayMs, 0);
    EXPECT_EQ(read.paletteCount, 0);
    EXPECT_EQ(read.path, DevicePath("odd.bmp"));
}

TEST_F(BmpFileTest, PalettePictureIsWrittenAsFullColour) {
    Picture written;
    PaintUniform(written, 4, 2, MakeColour(10, 20, 30));
    written.paletteCount = 2;
    written.palette[0] = {10, 20, 30};
    ASSERT_TRUE(WriteBmpFile(written, DevicePath("pal.bmp")));
    EXPECT_EQ(std::filesystem::file_size(HostPath("pal.bmp")), 54u + 12u * 2u);
    Picture read;
    ASSERT_TRUE(ReadBmpFile(read, DevicePath("pal.bmp"), false));
    EXPECT_EQ(read.paletteCount, 0);
    EXPECT_EQ(read.ReadPixel(3, 1), MakeColour(10, 20, 30));
}

TEST_F(BmpFileTest, DecryptedCopyIsMarkedEncoded) {
    Picture written;
    FillPattern(written, 8, 8);
    ASSERT_TRUE(WriteBmpFile(written, DevicePath("qkdr_tdec.deb")));
    Picture read;
    // The bytes are those of an ordinary BMP, so the mark has to come from the path.
    ASSERT_TRUE(ReadBmpFile(read, DevicePath("qkdr_tdec.deb"), false));
    EXPECT_EQ(read.kind, PictureKind::Bmp);
    EXPECT_TRUE(read.decrypted);
}

TEST_F(BmpFileTest, WriteIntoMissingFolderFailsAndCreatesNothing) {
    Picture picture;
    FillPattern(picture, 2, 2);
    EXPECT_FALSE(WriteBmpFile(picture, DevicePath("missing/x.bmp")));
    EXPECT_FALSE(std::filesystem::exists(HostPath("missing")));
}

TEST_F(BmpFileTest, FailedReadLeavesThePictureAsItWas) {
    Picture picture;
    FillPattern(picture, 5, 4);
    // Values that a BMP load would replace, so a read that fails halfway shows up.
    picture.kind = PictureKind::Jpeg;
    picture.SetLoaded(true);
    picture.frameCount = 1;
    picture.path = u"\\before.jpg";
    const RgbPixels before = TopDownRgb(picture);
    WriteHostFile(HostPath("gif.bmp"), "GIF89a\x01\0\x01\0\0\0\0;");
    for (const char* name : {"gif.bmp", "absent.bmp"}) {
        EXPECT_FALSE(ReadBmpFile(picture, DevicePath(name), true)) << name;
        EXPECT_TRUE(picture.IsLoaded());
        EXPECT_EQ(picture.kind, PictureKind::Jpeg);
        EXPECT_EQ(picture.path, u"\\before.jpg");
        EXPECT_EQ(FirstWrongPixel(before, TopDownRgb(picture), 5), "");
    }
}

TEST_F(BmpFileTest, ReadOnlyFileOpensAndShowsItsRealSize) {
    Picture written;
    PaintUniform(written, 20, 30, 0xFFFFFF);
    ASSERT_TRUE(WriteBmpFile(written, DevicePath("ro.bmp")));
    // An open that also asked for writing would be refused here.
    std::filesystem::permissions(HostPath("ro.bmp"), std::filesystem::perms::owner_read);
    Picture withInfo;
    ASSERT_TRUE(ReadBmpFile(withInfo, DevicePath("ro.bmp"), true));
    Picture plain;
    ASSERT_TRUE(ReadBmpFile(plain, DevicePath("ro.bmp"), false));
    EXPECT_EQ(FirstWrongPixel(TopDownRgb(written), TopDownRgb(plain), 20), "");
    // The line is the preview's to draw: the pixels are the file's either way.
    EXPECT_EQ(FirstWrongPixel(TopDownRgb(plain), TopDownRgb(withInfo), 20), "");
    EXPECT_EQ(withInfo.info, MakeInfoLine(20, 30, false, 54 + 60 * 30, std::nullopt));
    EXPECT_EQ(plain.info, InfoLine{});
}

}  // namespace
}  // namespace dorimo
