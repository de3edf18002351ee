#include "picture/FloodFill.h"

#include <gtest/gtest.h>

#include <random>

#include "picture/FillShapes.h"
#include "picture/RectMath.h"
#include "picture/SweepFill.h"
#include "picture/TestBitmap.h"

namespace dorimo {
namespace {

using testing::FirstMaskDifference;
using testing::TestBitmap;

const std::map<char, COLORREF> kColours = {{'.', 0xFFFFFF}, {'#', 0x000000}, {'a', 0x102030},
                                           {'b', 0x112030}, {'w', 0xFEFEFE}, {'v', 0xFDFEFE},
                                           {'r', 0x0000FF}};

std::vector<std::uint8_t> FillMask(TestBitmap& bitmap, int x, int y, int tolerance) {
    std::vector<FillSpan> spans;
    EXPECT_EQ(FloodFillSpans(bitmap.View(), x, y, tolerance, spans), FillOutcome::Filled);
    return sweepfill::MaskOfSpans(spans, bitmap.width(), bitmap.height());
}

void ExpectSameAsSweep(TestBitmap& bitmap, int x, int y, int tolerance) {
    const auto expected = sweepfill::SweepFillMask(bitmap.View(), x, y, tolerance);
    EXPECT_EQ(FirstMaskDifference(expected, FillMask(bitmap, x, y, tolerance), bitmap.width()), "")
        << "seed (" << x << ", " << y << "), tolerance " << tolerance;
}

TEST(FloodFill, ToleranceZeroTakesOnlyTheExactColour) {
    TestBitmap bitmap({"aab..", "abaa.", "aaaaa"}, kColours);
    const auto mask = FillMask(bitmap, 0, 0, 0);
    const std::string expected =
        "xx..."
        "x.xx."
        "xxxxx";
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(mask[i] == sweepfill::kInRegion, expected[i] == 'x') << "pixel " << i;
    }
}

TEST(FloodFill, RegionsTouchingAtACornerStayApart) {
    TestBitmap bitmap({"..##", "..##", "##..", "##.."}, kColours);
    const auto mask = FillMask(bitmap, 0, 0, 0);
    int filled = 0;
    for (auto m : mask) filled += m == sweepfill::kInRegion;
    EXPECT_EQ(filled, 4);
    EXPECT_EQ(mask[2 * 4 + 2], sweepfill::kOutside);
}

TEST(FloodFill, MaximumToleranceFromBlackStopsShortOfWhite) {
    // Sums from black: white 765, 'w' 762, 'v' 761; only sums below 762 are similar.
    TestBitmap bitmap({"#v.v", "#w.v"}, kColours);
    const auto mask = FillMask(bitmap, 0, 0, kMaxFillTolerance);
    const std::string expected = "xx..x...";
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(mask[i] == sweepfill::kInRegion, expected[i] == 'x') << "pixel " << i;
    }
}

TEST(FloodFill, ToleranceIsMeasuredAgainstTheSeed) {
    // A gradient whose neighbours all differ by 3 but which drifts away from the seed colour.
    TestBitmap bitmap(20, 1);
    for (int x = 0; x < 20; ++x) bitmap.Set(x, 0, MakeColour(3 * x, 0, 0));
    const auto mask = FillMask(bitmap, 0, 0, 10);
    for (int x = 0; x < 20; ++x) {
        EXPECT_EQ(mask[x] == sweepfill::kInRegion, 3 * x < 10) << "x " << x;
    }
}

TEST(FloodFill, SeedOutsideThePictureFillsNothing) {
    TestBitmap bitmap(5, 5);
    std::vector<FillSpan> spans{{1, 1, 2}};
    EXPECT_EQ(FloodFillSpans(bitmap.View(), 5, 0, 0, spans), FillOutcome::SeedOutside);
    EXPECT_EQ(FloodFillSpans(bitmap.View(), 0, -1, 0, spans), FillOutcome::SeedOutside);
    EXPECT_TRUE(spans.empty());
}

TEST(FloodFill, ReportsEveryPixelOnce) {
    TestBitmap bitmap(47, 33);
    std::vector<FillSpan> spans;
    ASSERT_EQ(FloodFillSpans(bitmap.View(), 20, 10, 0, spans), FillOutcome::Filled);
    std::vector<int> count(47 * 33, 0);
    for (const FillSpan& s : spans) {
        for (int x = s.x0; x < s.x1; ++x) ++count[s.y * 47 + x];
    }
    for (int c : count) ASSERT_EQ(c, 1);
}

// A square spiral wall one pixel wide: the corridor between its turns is one long region that
// needs many rounds of the sweep.
TestBitmap Spiral(int width, int height) {
    TestBitmap bitmap(width, height);
    int left = 0, top = 0, right = width - 1, bottom = height - 1;
    while (left <= right && top <= bottom) {
        for (int x = left; x <= right; ++x) bitmap.Set(x, top, 0);
        for (int y = top; y <= bottom; ++y) bitmap.Set(right, y, 0);
        for (int x = left; x <= right; ++x) bitmap.Set(x, bottom, 0);
        for (int y = top + 2; y <= bottom; ++y) bitmap.Set(left, y, 0);
        left += 2, top += 2, right -= 2, bottom -= 2;
        if (left <= right) bitmap.Set(left - 1, top, 0);
    }
    return bitmap;
}

TEST(FloodFill, MatchesTheSweepOnSpirals) {
    for (auto [w, h] : {std::pair{47, 33}, {33, 47}, {64, 64}, {5, 80}}) {
        TestBitmap spiral = Spiral(w, h);
        ExpectSameAsSweep(spiral, 1, 1, 0);
        ExpectSameAsSweep(spiral, 0, 0, 0);
        ExpectSameAsSweep(spiral, w / 2, h / 2, 0);
    }
}

TEST(FloodFill, MatchesTheSweepOnCheckerboardsAndDiagonals) {
    TestBitmap checker(17, 13);
    TestBitmap diagonals(31, 29);
    for (int y = 0; y < 13; ++y) {
        for (int x = 0; x < 17; ++x) checker.Set(x, y, (x + y) % 2 ? 0 : 0xFFFFFF);
    }
    for (int y = 0; y < 29; ++y) {
        for (int x = 0; x < 31; ++x) {
            if ((x + y) % 5 == 0 || (x - y + 40) % 7 == 0) diagonals.Set(x, y, 0);
        }
    }
    for (int seed = 0; seed < 12; ++seed) {
        ExpectSameAsSweep(checker, seed, seed % 13, 0);
        ExpectSameAsSweep(diagonals, seed * 2, seed * 2, 0);
    }
}

std::vector<std::uint8_t> PaintedMask(TestBitmap bitmap, int x, int y, int tolerance,
                                      COLORREF colour);

TEST(FloodFill, MatchesTheSweepOnRunsOfEveryLengthUpToTheBufferEnd) {
    // Rows of white runs 1 to 25 pixels long between black pixels, shifted from row to row,
    // with a white column joining them; runs end at the last byte of the buffer too (a width
    // of 4k leaves no row padding).
    for (int width : {64, 65, 66, 67}) {
        TestBitmap runs(width, 9);
        for (int y = 0; y < 9; ++y) {
            int x = 1 + y;
            for (int length = 1; x < width; length = length % 25 + 1) {
                x += length;
                if (x < width) runs.Set(x++, y, 0);
            }
            runs.Set(0, y, 0xFFFFFF);
        }
        for (int tolerance : {0, 2}) {
            ExpectSameAsSweep(runs, 0, 0, tolerance);
            ExpectSameAsSweep(runs, width - 1, 0, tolerance);
            ExpectSameAsSweep(runs, width - 1, 8, tolerance);
            TestBitmap painted = runs;
            const auto expected = sweepfill::SweepFillMask(runs.View(), width - 1, 0, tolerance);
            EXPECT_EQ(FirstMaskDifference(
                          expected, PaintedMask(painted, width - 1, 0, tolerance, 0x0000FF), width),
                      "")
                << "width " << width;
        }
    }
}

TEST(FloodFill, MatchesTheSweepAtToleranceEdges) {
    // Noise of colours near the seed's, filled at tolerances around the differences present.
    std::mt19937 random(7);
    TestBitmap noise(47, 33);
    for (int y = 0; y < 33; ++y) {
        for (int x = 0; x < 47; ++x) {
            noise.Set(x, y, MakeColour(100 + random() % 9, 100 + random() % 9, 100 + random() % 9));
        }
    }
    for (int tolerance : {0, 1, 2, 5, 6, 7, 8, 9, 12, 13, 25}) {
        ExpectSameAsSweep(noise, 23, 16, tolerance);
        ExpectSameAsSweep(noise, 0, 32, tolerance);
    }
}

TEST(FloodFill, MatchesTheSweepOnRandomBlobs) {
    std::mt19937 random(11);
    for (int round = 0; round < 40; ++round) {
        const int w = 1 + random() % 40, h = 1 + random() % 40;
        TestBitmap blobs(w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (random() % 100 < 45) blobs.Set(x, y, MakeColour(random() % 3 * 40, 0, 0));
            }
        }
        ExpectSameAsSweep(blobs, random() % w, random() % h, random() % 100);
    }
}

// The region as FloodFill paints it: the pixels that changed to the fill colour. The rectangle
// it reports painted must be the bounds of those pixels, no larger.
std::vector<std::uint8_t> PaintedMask(TestBitmap bitmap, int x, int y, int tolerance,
                                      COLORREF colour) {
    const TestBitmap before = bitmap;
    Rect painted{-1, -1, -1, -1};
    EXPECT_EQ(FloodFill(bitmap.View(), x, y, tolerance, colour, &painted), FillOutcome::Filled);
    std::vector<std::uint8_t> mask(std::size_t(bitmap.width()) * bitmap.height(),
                                   sweepfill::kOutside);
    Rect bounds;
    for (int row = 0; row < bitmap.height(); ++row) {
        for (int col = 0; col < bitmap.width(); ++col) {
            const bool changed = bitmap.At(col, row) == colour;
            if (!changed) {
                EXPECT_EQ(bitmap.At(col, row), before.At(col, row));
            }
            if (changed && before.At(col, row) != colour) {
                mask[std::size_t(row) * bitmap.width() + col] = sweepfill::kInRegion;
                bounds = bounds.w == 0 ? Rect{col, row, 1, 1} : UnionOf(bounds, {col, row, 1, 1});
            }
        }
    }
    EXPECT_EQ(painted, bounds) << "painted (" << painted.x << ", " << painted.y << ", " << painted.w
                               << ", " << painted.h << "), the region's bounds (" << bounds.x
                               << ", " << bounds.y << ", " << bounds.w << ", " << bounds.h << ")";
    return mask;
}

TEST(FloodFill, SpansAndPaintMatchTheSweepOnTheBenchmarkShapes) {
    for (const testing::FillShape& shape :
         {testing::BigRegion(150), testing::Noise(150), testing::Noise(97, 3),
          testing::Serpentine(150), testing::Serpentine(61), testing::HorizontalSerpentine(150),
          testing::HorizontalSerpentine(61), testing::DitheredPhoto(150),
          testing::DitheredPhoto(97)}) {
        TestBitmap bitmap = shape.bitmap;
        const auto expected = sweepfill::SweepFillMask(bitmap.View(), shape.seedX, shape.seedY, 0);
        EXPECT_EQ(FirstMaskDifference(expected, FillMask(bitmap, shape.seedX, shape.seedY, 0),
                                      bitmap.width()),
                  "");
        // Red is in none of the shapes, so every pixel painted red was filled.
        EXPECT_EQ(FirstMaskDifference(expected,
                                      PaintedMask(bitmap, shape.seedX, shape.seedY, 0, 0x0000FF),
                                      bitmap.width()),
                  "");
    }
}

TEST(FloodFill, MatchesTheSweepAcrossWordEdgesAndRowsPaintedLate) {
    // The walk keeps 64 pixels to a word: regions crossing word edges at every width around
    // them, a comb whose teeth part a row's words; and serpentines and a dithered photo tall and
    // wide enough that their later corridors come back to rows that have left the cache, which
    // are painted at the end.
    std::vector<testing::FillShape> shapes;
    for (int side : {63, 64, 65, 127, 128, 129}) shapes.push_back(testing::Noise(side, side));
    shapes.push_back(testing::Serpentine(129));
    shapes.push_back(testing::Serpentine(400));
    shapes.push_back(testing::HorizontalSerpentine(400));
    shapes.push_back(testing::DitheredPhoto(400));
    shapes.push_back(testing::BigRegion(300));
    // A comb: teeth words apart, joined along the top, so one row's words part into ranges.
    TestBitmap comb(300, 90);
    for (int y = 0; y < 90; ++y) {
        for (int x = 0; x < 300; ++x) {
            if (y > 0 && x % 70 > 1) comb.Set(x, y, 0);
        }
    }
    shapes.push_back({comb, 150, 0});
    for (const testing::FillShape& shape : shapes) {
        TestBitmap bitmap = shape.bitmap;
        const auto expected = sweepfill::SweepFillMask(bitmap.View(), shape.seedX, shape.seedY, 0);
        const int width = bitmap.width();
        EXPECT_EQ(
            FirstMaskDifference(expected, FillMask(bitmap, shape.seedX, shape.seedY, 0), width), "")
            << "width " << width;
        EXPECT_EQ(FirstMaskDifference(
                      expected, PaintedMask(bitmap, shape.seedX, shape.seedY, 0, 0x0000FF), width),
                  "")
            << "width " << width;
    }
}

TEST(FloodFill, PaintsWithAColourLikeTheSeedsAsWithAnyOther) {
    // Near-white paint on white at a tolerance that takes it in: painting as it goes would find
    // its own paint again, so the region must come out the same as with a distinct colour.
    std::mt19937 random(3);
    TestBitmap bitmap(41, 37);
    for (int y = 0; y < 37; ++y) {
        for (int x = 0; x < 41; ++x) {
            if (random() % 100 < 30) bitmap.Set(x, y, MakeColour(random() % 3 * 60, 0, 0));
        }
    }
    const int seedX = 20, seedY = 18;
    bitmap.Set(seedX, seedY, 0xFFFFFF);
    const auto expected = sweepfill::SweepFillMask(bitmap.View(), seedX, seedY, 100);
    TestBitmap painted = bitmap;
    ASSERT_EQ(FloodFill(painted.View(), seedX, seedY, 100, 0xFEFEFE), FillOutcome::Filled);
    for (int y = 0; y < 37; ++y) {
        for (int x = 0; x < 41; ++x) {
            const bool inRegion = expected[std::size_t(y) * 41 + x] == sweepfill::kInRegion;
            EXPECT_EQ(painted.At(x, y), inRegion ? 0xFEFEFEu : bitmap.At(x, y))
                << "(" << x << ", " << y << ")";
        }
    }
}

TEST(FloodFill, PaintingFromOutsideThePictureChangesNothing) {
    TestBitmap bitmap(5, 5);
    Rect painted{1, 1, 1, 1};
    EXPECT_EQ(FloodFill(bitmap.View(), -1, 2, 0, 0, &painted), FillOutcome::SeedOutside);
    EXPECT_TRUE(IsEmpty(painted));
    EXPECT_EQ(FloodFill(bitmap.View(), 2, 5, 0, 0), FillOutcome::SeedOutside);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) EXPECT_EQ(bitmap.At(x, y), 0xFFFFFFu);
    }
}

}  // namespace
}  // namespace dorimo
