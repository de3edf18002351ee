/*
 * Checks BlitReduced and BlitAreaAverage pixel by pixel against slow means taken from the same
 * source: BlockMean for whole-number reductions, CellMean for sizes that need not divide the
 * source's. Random sources use fixed seeds, so a failure repeats. Where part of a destination must
 * stay as it was, it starts in a marker colour, so one FirstWrongPixel pass checks both what was
 * drawn and what was left alone. One test also holds the two blits against each other where their
 * results must agree.
 */
#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "picture/PixelTesting.h"
#include "picture/Raster.h"

namespace dorimo {
namespace {

using testing::BlockMean;
using testing::FirstWrongPixel;
using testing::TestBuffer;

constexpr COLORREF kUntouched = 0x0000FF;

// Odd sizes in every way: a source of 3 1/2 blocks by 2 1/2, read from half a block left of it
// and one row into it, into a rectangle that runs past the destination's right edge.
void ExpectBlockMeans(int r, std::uint32_t seed, bool twoLevels) {
    std::mt19937 random(seed);
    // With r = 2 the source is 8 × 6 and is read from (-1, 1): the first column of blocks has only
    // source column 0, and the third row only source row 5.
    TestBuffer source(3 * r + r / 2 + 1, 2 * r + r / 2 + 1);
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            const auto level = [&] {
                // Two levels make exact halves common: two white pixels in a block of four give
                // (510 + 2) / 4 = 128.
                return static_cast<std::uint8_t>(twoLevels ? (random() & 1) * 255 : random());
            };
            WritePixel(source.view(), x, y, MakeColour(level(), level(), level()));
        }
    }
    TestBuffer dest(7, 6, kUntouched);
    // The fourth row of blocks starts at 1 + 3r, below the source for each r, so that row of the
    // rectangle must stay untouched.
    const Rect rect{2, 1, 9, 4};
    const int sx = -(r / 2), sy = 1;
    BlitReduced(dest.view(), rect.x, rect.y, rect.w, rect.h, source.view(), sx, sy, r);
    EXPECT_EQ(
        FirstWrongPixel(
            dest,
            [&](int x, int y) {
                if (!rect.Contains(x, y)) return kUntouched;
                const int i = x - rect.x, j = y - rect.y;
                // A block cut by the source's edge is averaged over the pixels it has, not over r
                // × r; one with none leaves the destination as it was.
                return BlockMean(source.view(), sx + i * r, sy + j * r, r).value_or(kUntouched);
            }),
        "")
        << "reduction " << r;
    EXPECT_TRUE(dest.GuardsIntact());
}

class BlitReducedCase : public ::testing::TestWithParam<int> {};

TEST_P(BlitReducedCase, EachPixelIsTheRoundedMeanOfItsBlock) {
    ExpectBlockMeans(GetParam(), 7, false);
}

// Black and white halves round up; other counts round to the nearest.
TEST_P(BlitReducedCase, MeansOfBlackAndWhiteRoundAsThePlainRule) {
    ExpectBlockMeans(GetParam(), 11, true);
}

INSTANTIATE_TEST_SUITE_P(EveryZoomBelowOneToOne, BlitReducedCase,
                         ::testing::Values(2, 3, 4, 6, 8, 12, 16, 24, 32));

// The four calls share one destination, checked once at the end, so a write by any of them shows.
TEST(BlitReduced, ASourceBesideTheRectangleAndOtherReductionsLeaveItAlone) {
    TestBuffer source(8, 8, 0x123456);
    TestBuffer dest(4, 4, kUntouched);
    BlitReduced(dest.view(), 0, 0, 4, 4, source.view(), 8, 0, 2);   // wholly right of it
    BlitReduced(dest.view(), 0, 0, 4, 4, source.view(), 0, -8, 2);  // wholly above
    BlitReduced(dest.view(), 0, 0, 4, 4, source.view(), 0, 0, 1);
    BlitReduced(dest.view(), 0, 0, 4, 4, source.view(), 0, 0, 33);
    EXPECT_EQ(FirstWrongPixel(dest, [](int, int) { return kUntouched; }), "");
}

// The area average by its plain definition: each source pixel made a `to.w` × `to.h` block of
// cells, each destination pixel is the rounded mean of the source-sized block of cells it takes.
COLORREF CellMean(TestBuffer& source, Extent to, int i, int j) {
    // Both sizes divide the cell grid evenly, so no fractions arise. From 13 to 5 wide, pixel 0
    // takes cells 0 to 12: five of column 0, five of column 1 and three of column 2.
    const int w = source.width(), h = source.height();
    std::int64_t sum[3] = {0, 0, 0};
    for (int y = j * h; y < (j + 1) * h; ++y) {
        for (int x = i * w; x < (i + 1) * w; ++x) {
            const COLORREF c = source.At(x / to.w, y / to.h);
            sum[0] += RedOf(c);
            sum[1] += GreenOf(c);
            sum[2] += BlueOf(c);
        }
    }
    const std::int64_t cells = std::int64_t{w} * h;
    const auto mean = [&](std::int64_t v) {
        return static_cast<std::uint8_t>((v + cells / 2) / cells);
    };
    return MakeColour(mean(sum[0]), mean(sum[1]), mean(sum[2]));
}

TEST(BlitAreaAverage, EachPixelIsTheMeanOfTheAreaItCovers) {
    const struct {
        Extent source, to;
    } cases[] = {{{13, 11}, {5, 4}}, {{9, 7}, {4, 3}},   {{7, 9}, {7, 2}},    {{31, 3}, {6, 3}},
                 {{8, 8}, {8, 8}},   {{17, 23}, {1, 1}}, {{40, 30}, {13, 10}}};
    for (const auto& c : cases) {
        std::mt19937 random(static_cast<std::uint32_t>(c.source.w * 100 + c.to.w));
        TestBuffer source(c.source.w, c.source.h);
        for (int y = 0; y < c.source.h; ++y) {
            for (int x = 0; x < c.source.w; ++x)
                WritePixel(source.view(), x, y, random() & 0xFFFFFF);
        }
        // The extra size and the offset leave a margin on all four sides, where spilling shows as
        // a changed marker.
        TestBuffer dest(c.to.w + 3, c.to.h + 2, kUntouched);
        const Rect to{2, 1, c.to.w, c.to.h};
        BlitAreaAverage(dest.view(), to, source.view());
        EXPECT_EQ(FirstWrongPixel(dest,
                                  [&](int x, int y) {
                                      if (!to.Contains(x, y)) return kUntouched;
                                      return CellMean(source, c.to, x - to.x, y - to.y);
                                  }),
                  "")
            << c.source.w << " × " << c.source.h << " into " << c.to.w << " × " << c.to.h;
        EXPECT_TRUE(dest.GuardsIntact());
    }
}

TEST(BlitAreaAverage, ASizeThatDividesTheSourcesIsTheBlocksMean) {
    for (int r : {2, 3, 4, 6, 8}) {
        std::mt19937 random(static_cast<std::uint32_t>(r));
        TestBuffer source(5 * r, 3 * r);
        for (int y = 0; y < source.height(); ++y) {
            for (int x = 0; x < source.width(); ++x)
                WritePixel(source.view(), x, y, random() & 0xFFFFFF);
        }
        // Here each source pixel falls wholly in one destination pixel with equal weight, so both
        // blits must round the same mean.
        TestBuffer averaged(5, 3), reduced(5, 3);
        BlitAreaAverage(averaged.view(), {0, 0, 5, 3}, source.view());
        BlitReduced(reduced.view(), 0, 0, 5, 3, source.view(), 0, 0, r);
        EXPECT_EQ(FirstWrongPixel(averaged, [&](int x, int y) { return reduced.At(x, y); }), "")
            << "1/" << r;
    }
}

TEST(BlitAreaAverage, ALargerSizeThanTheSourceOrAPlaceOffTheDestinationDrawsNothing) {
    TestBuffer source(4, 4, 0x123456);
    TestBuffer dest(6, 6, kUntouched);
    // Five columns from four is too large, though the height fits.
    BlitAreaAverage(dest.view(), {0, 0, 5, 4}, source.view());
    BlitAreaAverage(dest.view(), {6, 0, 2, 2}, source.view());
    EXPECT_EQ(FirstWrongPixel(dest, [](int, int) { return kUntouched; }), "");
    BlitAreaAverage(dest.view(), {-1, 4, 4, 4}, source.view());  // only what lies in it
    // Columns -1 to 2 and rows 4 to 7 are asked for; columns 0 to 2 of rows 4 and 5 exist.
    EXPECT_EQ(
        FirstWrongPixel(
            dest, [](int x, int y) { return x < 3 && y >= 4 ? COLORREF{0x123456} : kUntouched; }),
        "");
    EXPECT_TRUE(dest.GuardsIntact());
}

}  // namespace
}  // namespace dorimo
