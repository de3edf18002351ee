#include <gtest/gtest.h>

#include "imagefiles/OpenPicture.h"
#include "imagefiles/PictureTestSupport.h"
#include "imagefiles/png/PngFile.h"

namespace dorimo {
namespace {

// Every kind of PNG, written by ImageMagick from one seeded plasma (with an alpha ramp across it
// for the kinds with alpha) and read back by ImageMagick the way a viewer shows it on a page.
struct KindCase {
    const char* name;
    const char* size;
    const char* options;  // how ImageMagick writes the file, and its format prefix
    const char* shown;    // how ImageMagick shows it: alpha composed on white, or ignored
    bool palette;         // read as a palette picture
    int tolerance;        // 16-bit samples and alpha are rounded once more by one of the two
};

constexpr const char* kOnWhite = "-background white -alpha remove -alpha off";

class PngPeerTest : public PictureFileTest, public testing::WithParamInterface<KindCase> {};

TEST_P(PngPeerTest, OpensWithThePixelsImageMagickShows) {
    const KindCase& c = GetParam();
    const std::string name = std::string(c.name) + ".png";
    ASSERT_TRUE(RunConvert("-seed 3 -size " + std::string(c.size) + " plasma:fractal " + c.options +
                           Quoted(HostPath(name))));
    const auto expected = MagickPixels(HostPath(name), c.shown);
    ASSERT_TRUE(expected);
    Picture picture;
    const PictureResult read = OpenPictureFile(picture, DevicePath(name), true, false);
    ASSERT_TRUE(read) << DescribeFault(read.fault());
    EXPECT_TRUE(picture.IsLoaded());
    EXPECT_EQ(picture.kind, PictureKind::Png);
    EXPECT_TRUE(picture.IsEditable());
    EXPECT_EQ(picture.paletteCount > 0, c.palette);
    EXPECT_EQ(FirstWrongPixel(*expected, TopDownRgb(picture), picture.width(), c.tolerance), "");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PngPeerTest,
    testing::Values(
        KindCase{"rgb", "47x33", "-depth 8 PNG24:", "", false, 0},
        KindCase{"rgb16", "47x33", "-depth 16 PNG48:", "", false, 1},
        KindCase{"grey", "31x17", "-colorspace Gray -depth 8 -define png:color-type=0 ", "", false,
                 0},
        KindCase{"grey4", "31x17",
                 "-colorspace Gray -depth 4 -define png:bit-depth=4 -define png:color-type=0 ", "",
                 false, 0},
        KindCase{"grey1", "13x9", "-colorspace Gray -monochrome ", "", false, 0},
        KindCase{"grey16", "31x17", "-colorspace Gray -depth 16 -define png:color-type=0 ", "",
                 false, 1},
        KindCase{"palette", "47x33", "-colors 40 PNG8:", "", true, 0},
        KindCase{"palette4", "47x33",
                 "-colors 12 -define png:bit-depth=4 -define png:color-type=3 ", "", true, 0},
        KindCase{"palette_one_transparent", "47x33",
                 "-colors 30 -transparent-color black "
                 "-fuzz 30% -transparent black PNG8:",
                 "-alpha off", true, 0},
        KindCase{"rgba", "47x33",
                 "-alpha set -channel A -fx 'i/w' +channel -depth 8 PNG32:", kOnWhite, false, 1},
        KindCase{"rgba16", "47x33",
                 "-alpha set -channel A -fx 'i/w' +channel -depth 16 PNG64:", kOnWhite, false, 1},
        KindCase{"grey_alpha", "31x17",
                 "-colorspace Gray -alpha set -channel A -fx 'i/w' +channel "
                 "-define png:color-type=4 ",
                 kOnWhite, false, 1},
        KindCase{"interlaced", "47x33", "-interlace PNG -depth 8 PNG24:", "", false, 0},
        KindCase{"interlaced_rgba", "47x33",
                 "-interlace PNG -alpha set -channel A -fx 'i/w' +channel PNG32:", kOnWhite, false,
                 1},
        KindCase{"one_pixel", "1x1", "PNG24:", "", false, 0},
        KindCase{"tall_odd", "3x101", "-interlace PNG PNG24:", "", false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dorimo
