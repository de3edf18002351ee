/*
 * Tests writing, reading and probing PNG files against two independent readers, libpng's
 * simplified interface and ImageMagick. The round-trip tests write a picture, let both peers
 * confirm its format and pixels, and then open it again with OpenPictureFile. The damage test
 * builds broken files by cutting or altering a good one, or by assembling a bare header by hand
 * with a correct CRC. It expects the same fault whether the bytes come from disk or from memory.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>

#include "imagefiles/OpenPicture.h"
#include "imagefiles/PictureInfo.h"
#include "imagefiles/PictureTestSupport.h"
#include "imagefiles/png/PngFile.h"

namespace dorimo {
namespace {

// A file as libpng's simplified reader sees it: its format and palette size, and its pixels as
// red, green, blue as stored (the alpha it reads beside them is dropped).
struct PeerRead {
    png_uint_32 format = 0;
    png_uint_32 colourmapEntries = 0;
    int width = 0;
    RgbPixels pixels;
};

std::optional<PeerRead> ReadWithLibpng(const std::filesystem::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return std::nullopt;
    // The format and palette size must be saved before the next line replaces the format with the
    // one wanted for output. After that, the image no longer tells how the file was stored.
    PeerRead read{image.format, image.colormap_entries, int(image.width), {}};
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> rgba(PNG_IMAGE_SIZE(image));
    // The buffer was sized for RGBA after the format was changed. A row stride of 0 means tightly
    // packed rows, and no colour map is passed since RGBA output has none.
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) return std::nullopt;
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        read.pixels.insert(read.pixels.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
    }
    return read;
}

// The answer takes a detour through a text file beside the picture because std::system returns
// only a status. A failed command gives an empty string, which equals none of the types the tests
// expect.
std::string ImageMagickType(const std::filesystem::path& file) {
    const auto out = file.parent_path() / "type.txt";
    const std::string command =
        "identify -format '%[type] %z' " + Quoted(file) + " > " + Quoted(out);
    return std::system(command.c_str()) == 0 ? ReadHostFile(out) : "";
}

// The CRC a chunk ends with, over its type and data.
std::uint32_t ChunkCrc(const std::string& typeAndData) {
    // PNG starts the CRC register with all ones and stores the inverted result.
    std::uint32_t crc = 0xFFFFFFFF;
    for (unsigned char byte : typeAndData) {
        crc ^= byte;
        // Subtracting the low bit from 0 gives a mask: all ones when the bit is 1, so the
        // polynomial is mixed in, and 0 when it is 0, so the step is a plain shift.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// The braces build the string from four characters, so zero bytes are kept. For example, 70000 is
// 0x00011170 and becomes 00 01 11 70.
std::string BigEndian32(std::uint32_t value) {
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

// A PNG that holds only its signature and a header chunk of the given size.
std::string HeaderOnly(std::uint32_t width, std::uint32_t height) {
    // The header data is 4 + 4 + 2 + 3 = 13 bytes, the length announced below: width, height, bit
    // depth 8, colour type 2 (RGB), and three zeros for compression, filter and interlace. Those
    // zeros need their own string because a literal would end at the first one. The CRC covers
    // type and data but not the length.
    const std::string chunk =
        "IHDR" + BigEndian32(width) + BigEndian32(height) + "\x08\x02" + std::string(3, '\0');
    return "\x89PNG\r\n\x1A\n" + BigEndian32(13) + chunk + BigEndian32(ChunkCrc(chunk));
}

class PngFileTest : public PictureFileTest {
  protected:
    void MakePalettePicture(Picture& picture) {
        FillPattern(picture, 23, 11);
        const PaletteEntry entries[] = {{250, 10, 10}, {10, 250, 10}, {10, 10, 250}, {90, 90, 0}};
        picture.paletteCount = 4;
        for (int i = 0; i < 4; ++i) picture.palette[i] = entries[i];
        for (int y = 0; y < 11; ++y) {
            for (int x = 0; x < 23; ++x) {
                // Diagonal stripes use all four entries and nothing else, so each pixel has an
                // exact palette match. At x = 5, y = 7 the index is (5 + 2) % 4 = 3, the colour
                // 90, 90, 0.
                const PaletteEntry& e = entries[(x + y / 3) % 4];
                picture.WritePixel(x, y, MakeColour(e.red, e.green, e.blue));
            }
        }
        picture.hasTransparency = true;
        picture.transparentIndex = 2;
    }
};

TEST_F(PngFileTest, AFullColourPictureIs24BitRgbThatLibpngAndImageMagickRead) {
    Picture written;
    FillPattern(written, 47, 33);
    ASSERT_TRUE(WritePngFile(written, DevicePath("rgb.png")));
    const auto peer = ReadWithLibpng(HostPath("rgb.png"));
    ASSERT_TRUE(peer);
    // Equality, not a flag test, also rules out alpha, a colour map and 16-bit samples.
    EXPECT_EQ(peer->format, PNG_FORMAT_RGB);
    EXPECT_EQ(FirstWrongPixel(TopDownRgb(written), peer->pixels, 47), "");
    EXPECT_EQ(ImageMagickType(HostPath("rgb.png")), "TrueColor 8");
    const auto magick = MagickPixels(HostPath("rgb.png"));
    ASSERT_TRUE(magick);
    EXPECT_EQ(FirstWrongPixel(TopDownRgb(written), *magick, 47), "");

    Picture read;
    ASSERT_TRUE(OpenPictureFile(read, DevicePath("rgb.png"), true, false));
    EXPECT_EQ(read.kind, PictureKind::Png);
    EXPECT_EQ(read.paletteCount, 0);
    EXPECT_EQ(FirstWrongPixel(TopDownRgb(written), TopDownRgb(read), 47), "");
}

TEST_F(PngFileTest, APalettePictureKeepsItsPaletteAndItsTransparentColour) {
    Picture written;
    MakePalettePicture(written);
    ASSERT_TRUE(WritePngFile(written, DevicePath("pal.png")));
    const auto peer = ReadWithLibpng(HostPath("pal.png"));
    ASSERT_TRUE(peer);
    EXPECT_NE(peer->format & PNG_FORMAT_FLAG_COLORMAP, 0u);
    EXPECT_NE(peer->format & PNG_FORMAT_FLAG_ALPHA, 0u);  // the tRNS chunk
    EXPECT_EQ(peer->colourmapEntries, 4u);
    EXPECT_EQ(FirstWrongPixel(TopDownRgb(written), peer->pixels, 23), "");
    EXPECT_EQ(ImageMagickType(HostPath("pal.png")), "PaletteAlpha 8");
    // With alpha off, ImageMagick gives the stored colour of the transparent pixels too, so they
    // can be compared like the others.
    const auto magick = MagickPixels(HostPath("pal.png"), "-alpha off");
    ASSERT_TRUE(magick);
    EXPECT_EQ(FirstWrongPixel(TopDownRgb(written), *magick, 23), "");

    Picture read;
    ASSERT_TRUE(OpenPictureFile(read, DevicePath("pal.png"), true, false));
    EXPECT_EQ(read.paletteCount, 4);
    EXPECT_EQ(read.palette[3].red, 90);
    EXPECT_TRUE(read.hasTransparency);
    EXPECT_EQ(read.transparentIndex, 2);
    // Entry 2, the transparent one, is 10, 10, 250, so its blue part has to come back as 250.
    EXPECT_EQ(read.transparentBlue, 250);
    EXPECT_EQ(FirstWrongPixel(TopDownRgb(written), TopDownRgb(read), 23), "");
}

TEST_F(PngFileTest, InformationTellsTheSizeFromTheHeader) {
    Picture written;
    FillPattern(written, 300, 7);
    ASSERT_TRUE(WritePngFile(written, DevicePath("i.png")));
    PictureInfo info;
    ASSERT_TRUE(ReadPictureInfo(DevicePath("i.png"), info, false));
    EXPECT_EQ(info.width, 300);
    EXPECT_EQ(info.height, 7);
    EXPECT_EQ(info.frameCount, 0u);
}

// Damaged and hostile files fail with what is wrong, and nothing is shown or loaded.
TEST_F(PngFileTest, DamagedAndHostileFilesSayWhatIsWrong) {
    Picture good;
    FillPattern(good, 40, 40);
    std::vector<std::uint8_t> whole;
    ASSERT_TRUE(EncodePng(good, whole));
    const std::string file(whole.begin(), whole.end());
    std::string badCrc = file;
    // The signature takes 8 bytes, the chunk's length and type 8 more and its data 13, so the
    // stored CRC lies in bytes 29 to 32. Byte 30 is part of it: the header's values stay intact
    // and only the check fails.
    badCrc[30] ^= 0x55;  // inside the header chunk, which its CRC guards
    // Cutting 12 bytes removes exactly the closing IEND chunk: length, type and CRC of 4 bytes
    // each, with no data. A side of 60000 is shorter than the refused 70000, but 60000 × 60000 is
    // 3.6 billion pixels. The last case announces 1643905061 bytes of text and supplies 4.
    const struct {
        const char* label;
        std::string bytes;
        PictureFault fault;
    } cases[] = {
        {"text", "just some text, no picture", PictureFault::NotAPicture},
        {"empty", "", PictureFault::Damaged},
        {"signature only", file.substr(0, 8), PictureFault::Damaged},
        {"cut in the data", file.substr(0, file.size() / 2), PictureFault::Damaged},
        {"cut before the end", file.substr(0, file.size() - 12), PictureFault::Damaged},
        {"wrong header crc", badCrc, PictureFault::Damaged},
        {"too wide", HeaderOnly(70000, 4), PictureFault::TooLarge},
        {"too many pixels", HeaderOnly(60000, 60000), PictureFault::TooLarge},
        {"no size", HeaderOnly(0, 4), PictureFault::Damaged},
        // Found by the fuzz target: libpng would make room for what the chunk claims.
        {"text claiming gigabytes", HeaderOnly(4, 4) + BigEndian32(1643905061) + "tEXtdate",
         PictureFault::Damaged},
    };
    // Each case overwrites the same file and starts with fresh pictures, so IsLoaded can only
    // reflect the current bytes.
    for (const auto& c : cases) {
        WriteHostFile(HostPath("bad.png"), c.bytes);
        Picture picture;
        const PictureResult read = OpenPictureFile(picture, DevicePath("bad.png"), true, true);
        ASSERT_FALSE(read) << c.label;
        EXPECT_EQ(read.fault(), c.fault) << c.label << ": " << DescribeFault(read.fault());
        EXPECT_FALSE(picture.IsLoaded()) << c.label;
        Picture fromMemory;
        const std::vector<std::uint8_t> bytes(c.bytes.begin(), c.bytes.end());
        EXPECT_EQ(DecodePng(fromMemory, bytes).fault(), c.fault) << c.label;
    }
}

}  // namespace
}  // namespace dorimo
