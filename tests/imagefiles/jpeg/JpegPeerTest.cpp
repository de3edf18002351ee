/*
 * Checks ReadJpegFile against ImageMagick, which writes a small JPEG in each of four forms and
 * then decodes its own file for comparison. The parameter of a case carries the convert options
 * and the difference allowed per pixel. The ASSERT lines stop a case as soon as one side fails, so
 * pixels are compared only when both decoders delivered some.
 */
#include <gtest/gtest.h>

#include "imagefiles/PictureTestSupport.h"
#include "imagefiles/jpeg/JpegFile.h"

namespace dorimo {
namespace {

struct PeerCase {
    const char* name;
    const char* options;  // how ImageMagick writes the file
    int tolerance;        // our decode and ImageMagick's differ only by rounding
};

class JpegPeerTest : public PictureFileTest, public testing::WithParamInterface<PeerCase> {};

TEST_P(JpegPeerTest, OpensWithTheSizeAndColoursImageMagickSees) {
    const PeerCase& c = GetParam();
    const auto file = HostPath(std::string(c.name) + ".jpg");
    // The fixed seed gives the same plasma on each run. Neither side is a multiple of 8 (47 = 5 ×
    // 8 + 7, 33 = 4 × 8 + 1), so the picture ends in partly filled JPEG blocks.
    ASSERT_TRUE(RunConvert("-seed 1 -size 47x33 plasma:fractal -depth 8 " + std::string(c.options) +
                           " " + Quoted(file)));
    const auto expected = MagickPixels(file);
    ASSERT_TRUE(expected);
    Picture picture;
    const PictureResult read =
        ReadJpegFile(picture, DevicePath(std::string(c.name) + ".jpg"), false);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read.libraryMessages().empty());
    EXPECT_EQ(picture.width(), 47);
    EXPECT_EQ(picture.height(), 33);
    EXPECT_EQ(FirstWrongPixel(*expected, TopDownRgb(picture), 47, c.tolerance), "");
}

INSTANTIATE_TEST_SUITE_P(Files, JpegPeerTest,
                         testing::Values(PeerCase{"colour", "-quality 90", 1},
                                         PeerCase{"progressive", "-interlace JPEG", 1},
                                         PeerCase{"grey", "-colorspace Gray", 1},
                                         PeerCase{"cmyk", "-colorspace CMYK", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dorimo
