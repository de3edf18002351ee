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

class BmpPeerTest : public PictureFileTest, public testing::WithParamInterface<PeerCase> {};

TEST_P(BmpPeerTest, ReadsImageMagicksPixels) {
    const PeerCase& c = GetParam();
    const std::string name = std::string(c.name) + ".bmp";
    const std::string options(c.options);
    const std::size_t split = options.rfind(' ');
    ASSERT_TRUE(RunConvert("-seed 1 -size 47x33 plasma:fractal -depth 8 " +
                           options.substr(0, split) + " " + options.substr(split + 1) +
                           Quoted(HostPath(name))));
    const auto expected = MagickPixels(HostPath(name));
    ASSERT_TRUE(expected);
    Picture picture;
    ASSERT_TRUE(ReadBmpFile(picture, DevicePath(name), false));
    EXPECT_EQ(picture.width, 47);
    EXPECT_EQ(picture.height, 33);
    EXPECT_EQ(FirstWrongPixel(*expected, TopDownRgb(picture), 47, c.tolerance), "");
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
