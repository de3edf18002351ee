/*
 * Checks the information line of a picture, first as text and then as pixels. FormatInfoText is
 * compared with whole strings, while the drawing tests paint a uniform picture, draw a line over
 * it and read pixels back. The darkened strip behind the text is measured in the rightmost column,
 * which the text does not reach. Its depth depends on whether the line has no comment, an empty
 * one or one with text.
 */
#include "imagefiles/InfoOverlay.h"

#include <gtest/gtest.h>

#include "imagefiles/PictureTestSupport.h"

namespace dorimo {
namespace {

// A comment of nullopt and an empty one are different cases: the empty one still adds the line
// break after the size.
struct TextCase {
    bool decrypted;
    std::uint64_t size;
    std::optional<std::u16string_view> comment;
    std::u16string_view expected;
};

class InfoTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(InfoTextTest, FollowsTheSizeRule) {
    const TextCase& c = GetParam();
    EXPECT_EQ(FormatInfoText(240, 320, c.decrypted, c.size, c.comment), c.expected);
}

// Sizes up to 1024 are given in bytes, larger ones in whole kilobytes rounded down: 1025 and 2047
// both give 1kb, and 15000 / 1024 = 14.6 gives 14kb.
INSTANTIATE_TEST_SUITE_P(
    Lines, InfoTextTest,
    testing::Values(TextCase{false, 15000, std::nullopt, u" 240 x 320 14kb"},
                    TextCase{false, 1024, std::nullopt, u" 240 x 320 1024 bytes"},
                    TextCase{false, 1025, std::nullopt, u" 240 x 320 1kb"},
                    TextCase{false, 2047, std::nullopt, u" 240 x 320 1kb"},
                    TextCase{false, 0, std::nullopt, u" 240 x 320 0 bytes"},
                    TextCase{true, 15000, std::nullopt, u" 240 x 320 Encoded 14kb"},
                    TextCase{true, 100, std::nullopt, u" 240 x 320 Encoded 100 bytes"},
                    TextCase{false, 838, u"Mobile Painting dori 06:05",
                             u" 240 x 320 838 bytes\r\nMobile Painting dori 06:05"},
                    TextCase{true, 4096, u"", u" 240 x 320 Encoded 4kb\r\n"}));

constexpr COLORREF kGrey = MakeColour(200, 200, 200);

// The line of a 5000-byte file of the picture's size over the whole picture.
void DrawWholly(Picture& picture, std::optional<std::u16string_view> comment) {
    DrawInfoLine(picture.Surface(), {0, 0, picture.width(), picture.height()},
                 MakeInfoLine(picture.width(), picture.height(), false, 5000, comment));
}

// The last column stays clear of the text, which starts at the left.
std::vector<int> RightColumnGreys(const Picture& picture) {
    // One channel is enough, since the pictures measured this way are grey and darkening keeps the
    // channels equal.
    std::vector<int> greys;
    for (int y = 0; y < picture.height(); ++y)
        greys.push_back(RedOf(picture.ReadPixel(picture.width() - 1, y)));
    return greys;
}

TEST(InfoOverlay, JpegStripIsHalvedTwiceWithASofterLastRow) {
    Picture picture;
    PaintUniform(picture, 200, 21, kGrey);
    DrawWholly(picture, std::nullopt);
    // Halving 200 twice gives 50 for the first 18 rows. The next row is halved once, to 100, and
    // the last two keep 200.
    std::vector<int> expected(18, 50);
    expected.insert(expected.end(), {100, 200, 200});
    EXPECT_EQ(RightColumnGreys(picture), expected);
}

TEST(InfoOverlay, GifStripDeepensForAComment) {
    Picture plain;
    PaintUniform(plain, 200, 33, kGrey);
    // An empty comment is not the same as none: the strip is again 18 rows, but without the softer
    // row after it.
    DrawWholly(plain, u"");
    std::vector<int> expected(18, 50);
    expected.resize(33, 200);
    EXPECT_EQ(RightColumnGreys(plain), expected);

    Picture commented;
    PaintUniform(commented, 200, 33, kGrey);
    DrawWholly(commented, u"abc");
    // A comment with text needs room for a second line, so the strip grows from 18 rows to 31.
    expected.assign(31, 50);
    expected.resize(33, 200);
    EXPECT_EQ(RightColumnGreys(commented), expected);
}

TEST(InfoOverlay, ShortPictureIsDarkenedOnlyWhereItHasRows) {
    // Ten rows are fewer than the strip's 18, so drawing has to stop at the picture's bottom edge.
    Picture picture;
    PaintUniform(picture, 200, 10, kGrey);
    DrawWholly(picture, std::nullopt);
    EXPECT_EQ(RightColumnGreys(picture), std::vector<int>(10, 50));
}

TEST(InfoOverlay, TextIsDrawnInTheInfoColour) {
    Picture picture;
    // Darkening black leaves it black, so any pixel that is not zero belongs to the text.
    PaintUniform(picture, 200, 20, 0);
    DrawWholly(picture, std::nullopt);
    int lit = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 200; ++x) {
            const COLORREF c = picture.ReadPixel(x, y);
            if (c == 0) continue;
            ++lit;
            // Antialiased edges blend towards the colour; none exceeds it.
            EXPECT_LE(RedOf(c), 0xAA);
            EXPECT_LE(GreenOf(c), 0xBB);
            EXPECT_LE(BlueOf(c), 0xEF);
            // The text keeps to rows 2 to 17, inside the 18-row strip.
            EXPECT_GE(y, 2);
            EXPECT_LT(y, 18);
        }
    }
    // Without this the test would pass when no text is drawn at all.
    EXPECT_GT(lit, 20);
}

// In the preview the line lies over the picture where it is shown, and no further.
TEST(InfoOverlay, StaysInTheAreaItIsDrawnOver) {
    Picture picture;
    PaintUniform(picture, 300, 60, kGrey);
    // Left, top, width and height, so the area covers columns 50 to 249 and rows 20 to 49. The
    // line speaks of a 4000 x 3000 picture, whose size must not affect where it is drawn.
    const Rect area{50, 20, 200, 30};
    DrawInfoLine(picture.Surface(), area, MakeInfoLine(4000, 3000, false, 5000, std::nullopt));
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 300; ++x) {
            if (!area.Contains(x, y)) {
                ASSERT_EQ(picture.ReadPixel(x, y), kGrey) << x << ", " << y;
            }
        }
    }
    EXPECT_EQ(RedOf(picture.ReadPixel(249, 20)), 50);  // the strip at the area's top right
    // Rows count from the area's top: 18 rows at 50, one at 100, then the untouched grey.
    EXPECT_EQ(RedOf(picture.ReadPixel(249, 20 + 18)), 100);
    EXPECT_EQ(picture.ReadPixel(249, 20 + 19), kGrey);
}

TEST(InfoOverlay, AnEmptyLineDrawsNothing) {
    // An empty line must not leave a bare strip either; a strip would have turned this corner
    // pixel to 50.
    Picture picture;
    PaintUniform(picture, 100, 40, kGrey);
    DrawInfoLine(picture.Surface(), {0, 0, 100, 40}, InfoLine{});
    EXPECT_EQ(picture.ReadPixel(99, 0), kGrey);
}

}  // namespace
}  // namespace dorimo
