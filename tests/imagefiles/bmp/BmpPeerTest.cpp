#include <gtest/gtest.h>

#include "imagefiles/PictureTestSupport.h"
#include "imagefiles/bmp/BmpFile.h"

namespace dorimo {
namespace {

struct PeerCase {
    const char* name;
    const char* options;  // how ImageMagick writes the file
    int tolerance;        // 5- and 6-bit channels may round differently
};

class BmpPeerTest : public PictureFileTest, public testing::WithParamInterface<PeerCase> {
  protected:
    // The case's file as ImageMagick writes it; its name.
    std::string Convert() {
        const PeerCase& c = GetParam();
        const std::string name = std::string(c.name) + ".bmp";
        const std::string options(c.options);
        const std::size_t split = options.rfind(' ');
        EXPECT_TRUE(RunConvert("-seed 1 -size 47x33 plasma:fractal -depth 8 " +
                               options.substr(0, split) + " " + options.substr(split + 1) +
                               Quoted(HostPath(name))));
        return name;
    }
};

TEST_P(BmpPeerTest, ReadsImageMagicksPixels) {
    const PeerCase& c = GetParam();
    const std::string name = Convert();
    const auto expected = MagickPixels(HostPath(name));
    ASSERT_TRUE(expected);
    Picture picture;
    ASSERT_TRUE(ReadBmpFile(picture, DevicePath(name), false));
    EXPECT_EQ(picture.width(), 47);
    EXPECT_EQ(picture.height(), 33);
    EXPECT_EQ(FirstWrongPixel(*expected, TopDownRgb(picture), 47, c.tolerance), "");
}

// The layout read from the headers alone gives the size the loader gives, and refuses what it
// refuses: for the whole file and for it cut short in its headers, its colour table and its
// pixels. Only RLE data is not expanded, so a cut stream still has its layout.
TEST_P(BmpPeerTest, TheHeadersAloneTellWhatTheLoaderTells) {
    const std::string name = Convert();
    const std::string whole = ReadHostFile(HostPath(name));
    const bool rle = std::string(GetParam().options).find("RLE") != std::string::npos;
    std::vector<std::size_t> sizes;
    for (std::size_t size = 0; size < 1300 && size < whole.size(); size += size < 200 ? 1 : 7) {
        sizes.push_back(size);
    }
    for (std::size_t left : {4, 3, 2, 1, 0}) sizes.push_back(whole.size() - left);
    for (std::size_t size : sizes) {
        WriteHostFile(HostPath("cut.bmp"), whole.substr(0, size));
        const auto layout = ReadBmpLayout(DevicePath("cut.bmp"));
        Picture picture;
        const bool loaded = ReadBmpFile(picture, DevicePath("cut.bmp"), false).ok();
        if (rle && layout && !loaded) continue;
        ASSERT_EQ(layout.has_value(), loaded) << "cut to " << size;
        if (!loaded) continue;
        EXPECT_EQ(layout->width, picture.width()) << "cut to " << size;
        EXPECT_EQ(layout->height, picture.height()) << "cut to " << size;
    }
    EXPECT_TRUE(ReadBmpLayout(DevicePath(name)));
}

// The last word of the options is the format prefix of the output name.
INSTANTIATE_TEST_SUITE_P(Depths, BmpPeerTest,
                         testing::Values(PeerCase{"bits1", "-type bilevel BMP3:", 0},
                                         PeerCase{"bits4", "-colors 16 -compress None BMP3:", 0},
                                         PeerCase{"bits8", "-colors 200 -compress None BMP3:", 0},
                                         PeerCase{"rle8", "-colors 200 -compress RLE BMP3:", 0},
                                         PeerCase{"rgb555", "-define bmp:subtype=RGB555 BMP:", 1},
                                         PeerCase{"rgb565", "-define bmp:subtype=RGB565 BMP:", 1},
                                         PeerCase{"bits24", "-type TrueColor BMP3:", 0},
                                         PeerCase{"os2core", "-type TrueColor BMP2:", 0},
                                         PeerCase{"bits32",
                                                  "-alpha set -type TrueColorAlpha BMP:", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dorimo
