#include "imagefiles/InfoOverlay.h"

#include <gtest/gtest.h>

#include "imagefiles/PictureTestSupport.h"

namespace dorimo {
namespace {

Picture& Sized(Picture& picture, int width, int height, bool decrypted) {
    EXPECT_TRUE(picture.CreateSurface(width, height));
    picture.decrypted = decrypted;
    return picture;
}

struct TextCase {
    bool decrypted;
    std::uint64_t size;
    std::optional<std::u16string_view> comment;
    std::u16string_view expected;
};

class InfoTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(InfoTextTest, FollowsTheSizeRule) {
    const TextCase& c = GetParam();
    Picture picture;
    EXPECT_EQ(FormatInfoText(Sized(picture, 240, 320, c.decrypted), c.size, c.comment), c.expected);
}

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

// The last column stays clear of the text, which starts at the left.
std::vector<int> RightColumnGreys(const Picture& picture) {
    std::vector<int> greys;
    for (int y = 0; y < picture.height(); ++y)
        greys.push_back(RedOf(picture.ReadPixel(picture.width() - 1, y)));
    return greys;
}

TEST(InfoOverlay, JpegStripIsHalvedTwiceWithASofterLastRow) {
    Picture picture;
    PaintUniform(picture, 200, 21, kGrey);
    picture.kind = PictureKind::Jpeg;
    DrawInfoOverlay(picture, 5000, std::nullopt);
    std::vector<int> expected(18, 50);
    expected.insert(expected.end(), {100, 200, 200});
    EXPECT_EQ(RightColumnGreys(picture), expected);
}

TEST(InfoOverlay, GifStripDeepensForAComment) {
    Picture plain;
    PaintUniform(plain, 200, 33, kGrey);
    plain.kind = PictureKind::Gif;
    DrawInfoOverlay(plain, 5000, u"");
    std::vector<int> expected(18, 50);
    expected.resize(33, 200);
    EXPECT_EQ(RightColumnGreys(plain), expected);

    Picture commented;
    PaintUniform(commented, 200, 33, kGrey);
    commented.kind = PictureKind::Gif;
    DrawInfoOverlay(commented, 5000, u"abc");
    expected.assign(31, 50);
    expected.resize(33, 200);
    EXPECT_EQ(RightColumnGreys(commented), expected);
}

TEST(InfoOverlay, ShortPictureIsDarkenedOnlyWhereItHasRows) {
    Picture picture;
    PaintUniform(picture, 200, 10, kGrey);
    picture.kind = PictureKind::Bmp;
    DrawInfoOverlay(picture, 5000, std::nullopt);
    EXPECT_EQ(RightColumnGreys(picture), std::vector<int>(10, 50));
}

TEST(InfoOverlay, TextIsDrawnInTheInfoColour) {
    Picture picture;
    PaintUniform(picture, 200, 20, 0);
    picture.kind = PictureKind::Jpeg;
    DrawInfoOverlay(picture, 5000, std::nullopt);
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
            EXPECT_GE(y, 2);
            EXPECT_LT(y, 18);
        }
    }
    EXPECT_GT(lit, 20);
}

}  // namespace
}  // namespace dorimo
