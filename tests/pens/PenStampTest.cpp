/*
 * Checks how a pen tip is stamped onto a picture, from the weight of a single cell up to whole
 * stamps. Small cases are compared with pictures drawn in characters, which Shade turns into
 * colours. The wider tests run StampFraction with each way of blending rows that the processor
 * offers and compare it pixel by pixel with ReferenceStamp, a slow loop written straight from the
 * rules. Those rules are that a filled cell gets its main weight, an empty cell right after a
 * filled one gets that cell's spill, and nothing leaves the 19 × 19 grid or the buffer.
 */
#include "pens/PenStamp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "picture/PixelTesting.h"
#include "picture/Raster.h"

namespace dorimo {
namespace {

using testing::FirstWrongPixel;
using testing::TestBuffer;

constexpr COLORREF kWhite = 0xFFFFFF;

// Shades of black blended onto white: '.' white, '#' black, letters for the weights used.
COLORREF Shade(char c) {
    // Black of weight w on white leaves 255 - w in each channel, so weight 63 gives 192, which is
    // 0xC0.
    switch (c) {
        case '#':
            return 0;
        case 'a':
            return 0x7D7D7D;  // a main weight of 130: 255 × 125 / 255
        case 'b':
            return 0x828282;  // a spill of 125
        case 'h':
            return 0x7F7F7F;  // weight 128
        case 'q':
            return 0xC0C0C0;  // weight 63
        default:
            return kWhite;
    }
}

// Cells are given as row, column, value; the ones not named stay 0.
PenTip TipOf(std::initializer_list<std::tuple<int, int, int>> cells) {
    PenTip tip{};
    for (auto [row, col, value] : cells) tip.At(row, col) = static_cast<std::uint8_t>(value);
    // The width is worked out from the cells, so they have to be filled in first.
    tip.width = static_cast<std::uint8_t>(TipWidth(tip));
    return tip;
}

TEST(CellWeight, ScalesByDensity) {
    EXPECT_EQ(CellWeight(255, 128), 128);
    EXPECT_EQ(CellWeight(127, 128), 63);
    EXPECT_EQ(CellWeight(255, 255), 255);
    EXPECT_EQ(CellWeight(254, 255), 254);
    EXPECT_EQ(CellWeight(1, 254), 0);
}

TEST(WeightsFor, SplitsTheWeightByTheFraction) {
    struct Case {
        int weight, fraction, main, spill;
    };
    // Main and spill add up to the weight. For 128 and 500, 128 · 500 / 255 = 250 and a quarter of
    // that, 62, spills, which leaves 66. At full weight the spill is a quarter of the fraction, so
    // 999 still leaves 6 on the main pixel and 3 spills nothing. The sign of the fraction makes no
    // difference.
    const Case cases[] = {{255, 0, 255, 0},   {255, 500, 130, 125}, {255, -500, 130, 125},
                          {255, 999, 6, 249}, {128, 500, 66, 62},   {128, -500, 66, 62},
                          {63, 250, 48, 15},  {0, 700, 0, 0},       {255, 3, 255, 0}};
    for (const Case& c : cases) {
        const StampWeights w = WeightsFor(c.weight, c.fraction);
        EXPECT_EQ(w.main, c.main) << c.weight << " " << c.fraction;
        EXPECT_EQ(w.spill, c.spill) << c.weight << " " << c.fraction;
    }
}

TEST(FractionOf, KeepsTheSignOfTheCoordinate) {
    // The fraction is in thousandths, cut off toward zero. Values that are not finite count as
    // having none.
    EXPECT_EQ(FractionOf(10.0f), 0);
    EXPECT_EQ(FractionOf(12.5f), 500);
    EXPECT_EQ(FractionOf(-0.5f), -500);
    EXPECT_EQ(FractionOf(-2.25f), -250);
    EXPECT_EQ(FractionOf(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(FractionOf(std::numeric_limits<float>::infinity()), 0);
}

// The part of `buffer` at (x, y), w × h, as a buffer of its own.
TestBuffer Part(TestBuffer& buffer, int x, int y, int w, int h) {
    // Copying the part out lets the expected pictures stay small and start at (0, 0).
    TestBuffer part(w, h);
    BlitRop(part.view(), 0, 0, w, h, buffer.view(), x, y, SRCCOPY);
    return part;
}

TEST(StampSolid, PaintsEveryNonZeroCellAroundThePoint) {
    TestBuffer buffer(30, 30, kWhite);
    // Cell values 1 and 3 come out as black as 255: a solid stamp asks only whether a cell is
    // zero.
    const PenTip tip = TipOf({{8, 9, 1}, {9, 8, 200}, {9, 9, 255}, {10, 10, 3}});
    StampSolid(buffer.view(), tip, 13.0f, 12.0f, 0);  // cell (9, 9) on pixel (13, 12)
    TestBuffer part = Part(buffer, 9, 9, 9, 7);
    EXPECT_EQ(FirstWrongPixel(part,
                              {".........", ".........", "....#....", "...##....", ".....#...",
                               ".........", "........."},
                              Shade),
              "");
}

TEST(StampSolid, TruncatesTheOriginTowardZero) {
    TestBuffer buffer(16, 12, kWhite);
    const PenTip tip = TipOf({{9, 9, 255}});
    // Rounding down instead would put the first two stamps on pixels 8 and 3.
    StampSolid(buffer.view(), tip, 8.5f, 9.0f, 0);   // trunc(-0.5) = 0: pixel 9
    StampSolid(buffer.view(), tip, 3.7f, 9.0f, 0);   // trunc(-5.3) = -5: pixel 4
    StampSolid(buffer.view(), tip, 10.9f, 9.0f, 0);  // trunc(1.9) = 1: pixel 10
    StampSolid(buffer.view(), tip, 11.2f, 9.0f, 0);  // pixel 11
    TestBuffer row = Part(buffer, 0, 9, 16, 1);
    EXPECT_EQ(FirstWrongPixel(row, {"....#....###...."}, Shade), "");
}

TEST(StampVerticalFraction, SpillsBelowTheEndOfEachColumnRun) {
    TestBuffer buffer(30, 30, kWhite);
    // Both filled cells of column 9 form one run. The lower one gets its main weight alone, not
    // the spill from above as well, and the run spills once, into the empty cell below it. Column
    // 10 has two separate runs and so spills twice.
    const PenTip tip = TipOf({{8, 9, 255}, {9, 9, 255}, {9, 10, 255}, {11, 10, 255}});
    // Fraction 500: main 130, spill 125.
    StampVerticalFraction(buffer.view(), PreparedTip(tip, 255), 12.0f, 12.5f, 0);
    TestBuffer part = Part(buffer, 11, 10, 5, 6);
    EXPECT_EQ(FirstWrongPixel(part, {".....", ".a...", ".aa..", ".bb..", "..a..", "..b.."}, Shade),
              "");
}

TEST(StampHorizontalFraction, SpillsRightOfTheEndOfEachRowRun) {
    TestBuffer buffer(30, 30, kWhite);
    const PenTip tip = TipOf({{9, 8, 255}, {9, 9, 255}, {10, 9, 255}, {10, 11, 255}});
    // Here the fraction of x counts and the spill goes right. In row 10 the gap between the two
    // filled cells takes the spill of the first, and the cell after the second takes the other.
    StampHorizontalFraction(buffer.view(), PreparedTip(tip, 255), 12.5f, 12.0f, 0);
    TestBuffer part = Part(buffer, 10, 11, 7, 4);
    EXPECT_EQ(FirstWrongPixel(part, {".......", ".aab...", "..abab.", "......."}, Shade), "");
}

TEST(Stamps, ARunAtTheEdgeOfTheGridSpillsNothing) {
    const PenTip tip = TipOf({{18, 0, 255}, {0, 18, 255}});
    // With the origin at (0, 0) the grid ends at pixel 18 while the buffer goes on to 19. White
    // there shows that the spill is stopped by the grid and not by the buffer's edge.
    TestBuffer down(20, 20, kWhite), across(20, 20, kWhite);
    StampVerticalFraction(down.view(), PreparedTip(tip, 255), 9.0f, 9.5f, 0);
    EXPECT_EQ(down.At(0, 18), Shade('a'));
    EXPECT_EQ(down.At(0, 19), kWhite);
    StampHorizontalFraction(across.view(), PreparedTip(tip, 255), 9.5f, 9.0f, 0);
    EXPECT_EQ(across.At(18, 0), Shade('a'));
    EXPECT_EQ(across.At(19, 0), kWhite);
}

TEST(Stamps, DensityScalesTheCells) {
    TestBuffer buffer(20, 20, kWhite);
    const PenTip tip = TipOf({{9, 9, 255}, {9, 10, 127}});
    // y has no fraction, so the cells keep their whole weights, 128 and 63, and the pixel below
    // them gets nothing.
    StampVerticalFraction(buffer.view(), PreparedTip(tip, 128), 12.0f, 12.0f, 0);
    TestBuffer row = Part(buffer, 11, 12, 4, 1);
    EXPECT_EQ(FirstWrongPixel(row, {".hq."}, Shade), "");
}

// The stamps exactly as the behaviour states them: column by column (row by row), carrying the
// previous cell, through BlendPixel.
void ReferenceStamp(const PixelBuffer& target, const PenTip& tip, float x, float y, COLORREF colour,
                    int density, bool vertical) {
    const int ox = static_cast<int>(std::trunc(x - 9)), oy = static_cast<int>(std::trunc(y - 9));
    // Going through a whole number before taking the remainder cuts toward zero and keeps the
    // sign, so -0.5 gives -500.
    const int f = static_cast<int>(static_cast<long long>((vertical ? y : x) * 1000.0f) % 1000);
    const auto weights = [&](int v) {
        const int a = v == 255 ? density : density * v / 255;
        const int scaled = a != 255 ? a * f / 255 : f;
        // The main weight is what the spill leaves. With a = 255 and f = 500, scaled is 500, the
        // spill 125 and the main weight 130; taking the absolute value makes -500 split the same
        // way.
        return std::pair{a - std::abs(scaled / 4), std::abs(scaled / 4)};
    };
    for (int outer = 0; outer < 19; ++outer) {
        // Reset for each column or row, so a run ending at the grid's edge does not spill into the
        // start of the next one.
        int p = 0;
        for (int inner = 0; inner < 19; ++inner) {
            const int row = vertical ? inner : outer, col = vertical ? outer : inner;
            const int v = tip.At(row, col);
            // The cell's own value decides, not its scaled weight: a cell of 1 at a low density
            // weighs 0 but still keeps a neighbour's spill off its pixel.
            if (v != 0) {
                BlendPixel(target, ox + col, oy + row, colour, weights(v).first);
            } else if (p != 0) {
                // The spill has the strength of the cell just passed, so the last cell of a run
                // sets it whatever came before.
                BlendPixel(target, ox + col, oy + row, colour, weights(p).second);
            }
            p = v;
        }
    }
}

// The ways of blending a stamp's rows this processor has, the plain loop first.
std::vector<StampRows> RowWays() {
    std::vector<StampRows> ways;
    // The order matters: the test of the fastest rows takes the last entry as the best one
    // available.
    for (const StampRows rows : {StampRows::kPlain, StampRows::kSsse3, StampRows::kAvx2}) {
        if (Available(rows)) ways.push_back(rows);
    }
    return ways;
}

PreparedTip::Axis AxisOf(bool vertical) {
    return vertical ? PreparedTip::kVertical : PreparedTip::kHorizontal;
}

std::string SameAs(TestBuffer& ours, TestBuffer& theirs) {
    return FirstWrongPixel(ours, [&](int px, int py) { return theirs.At(px, py); });
}

TEST(Stamps, MatchTheCellByCellDefinitionEverywhere) {
    // A fixed seed gives the same tips, points and colours on each run, so a failure can be
    // repeated.
    std::mt19937 random(7);
    std::vector<PenTip> tips(std::begin(BuiltInPatternSet().pattern),
                             std::end(BuiltInPatternSet().pattern));
    for (int n = 0; n < 8; ++n) {  // dense random tips, edges included
        PenTip tip{};
        // About a third of the cells are cleared on purpose, which breaks the lines into many
        // short runs with spills between them.
        for (auto& cell : tip.p) cell = random() % 3 == 0 ? 0 : static_cast<std::uint8_t>(random());
        tips.push_back(tip);
    }
    // The range reaches past the 27 × 23 buffer on all sides. At -14 the origin is -23 and the
    // tip's last cell lands on -5, wholly outside; at 40 the origin is 31, beyond the right and
    // bottom edges.
    std::uniform_real_distribution<float> position(-14.0f, 40.0f);
    const int densities[] = {255, 254, 128, 1, 0};
    for (std::size_t t = 0; t < tips.size(); ++t) {
        for (int trial = 0; trial < 12; ++trial) {
            const float x = position(random), y = position(random);
            // Twelve trials go through the five densities at least twice for each tip, including
            // 0, where nothing may change.
            const int density = densities[trial % 5];
            const COLORREF colour = random() & 0xFFFFFF;
            const PreparedTip prepared(tips[t], density);
            for (bool vertical : {true, false}) {
                for (const StampRows rows : RowWays()) {
                    // Both buffers start afresh for each way of blending, since a stamp changes
                    // what the next one would blend with. The three background bytes differ, so
                    // mixed-up channels would show.
                    TestBuffer ours(27, 23, 0x4080C0), theirs(27, 23, 0x4080C0);
                    StampFraction(ours.view(), prepared, x, y, colour, AxisOf(vertical), rows);
                    ReferenceStamp(theirs.view(), tips[t], x, y, colour, density, vertical);
                    ASSERT_EQ(SameAs(ours, theirs), "")
                        << "tip " << t << " at " << x << ", " << y << " density " << density
                        << (vertical ? " vertical" : " horizontal") << " rows "
                        << static_cast<int>(rows);
                    // SameAs looks only at pixels inside the buffer, so writes beyond it need this
                    // check of their own.
                    ASSERT_TRUE(ours.GuardsIntact());
                }
            }
        }
    }
}

#if defined(__x86_64__)
TEST(Stamps, SixteenBytesAtATimeOnThisProcessor) {
    // The x86-64 baseline does not include SSSE3, so this fails on a processor without it instead
    // of letting the comparisons above run with fewer ways unnoticed.
    EXPECT_TRUE(Available(StampRows::kSsse3));
}
#endif

TEST(Stamps, TheVerticalAndHorizontalStampsUseTheFastestRows) {
    const PreparedTip tip(BuiltInPatternSet().pattern[10], 200);
    TestBuffer down(27, 23, 0x4080C0), across(27, 23, 0x4080C0);
    TestBuffer downWay(27, 23, 0x4080C0), acrossWay(27, 23, 0x4080C0);
    // The points have fractions of about 300 and 700 on the axis of the stamp, so spills take part
    // in the comparison.
    StampVerticalFraction(down.view(), tip, 12.0f, 11.3f, 0x102030);
    StampHorizontalFraction(across.view(), tip, 12.7f, 11.0f, 0x102030);
    const StampRows best = RowWays().back();
    StampFraction(downWay.view(), tip, 12.0f, 11.3f, 0x102030, PreparedTip::kVertical, best);
    StampFraction(acrossWay.view(), tip, 12.7f, 11.0f, 0x102030, PreparedTip::kHorizontal, best);
    EXPECT_EQ(SameAs(down, downWay), "");
    EXPECT_EQ(SameAs(across, acrossWay), "");
}

// A tip holding 81 weights from `first` on (density 255), each cell followed
// by an empty one below it and to its right so that every weight spills on both axes.
PenTip EveryWeightTip(int first) {
    PenTip tip{};
    int value = first;
    // Filled cells sit on even rows and columns up to 16, nine by nine. Stopping before 18 leaves
    // an empty neighbour inside the grid for the last of them.
    for (int row = 0; row < PenTip::kSide - 1; row += 2) {
        for (int col = 0; col < PenTip::kSide - 1; col += 2) {
            tip.At(row, col) = static_cast<std::uint8_t>(value);
            // Goes from 255 back to 1 and leaves out 0, which would be an empty cell.
            value = value % 255 + 1;
        }
    }
    return tip;
}

// Spills are worked out from the fraction in every way the rows are blended: every weight at
// every fraction (the sign of a negative one is dropped first).
TEST(Stamps, EveryWeightSpillsExactlyAtEveryFraction) {
    std::mt19937 random(11);
    for (int fraction = 0; fraction <= 999; ++fraction) {
        // A float near 12 cannot hold most thousandths exactly, so the cut-off fraction may come
        // out one too low or too high. The loops below move to the next float until it is the one
        // wanted.
        float at = 12.0f + static_cast<float>(fraction) / 1000.0f;
        while (FractionOf(at) < fraction) at = std::nextafter(at, 100.0f);
        while (FractionOf(at) > fraction) at = std::nextafter(at, -100.0f);
        ASSERT_EQ(FractionOf(at), fraction);
        const COLORREF colour = random() & 0xFFFFFF, background = random() & 0xFFFFFF;
        // Steps of 81 cover all weights: 1 to 81, 82 to 162, 163 to 243, then 244 to 255 followed
        // by 1 to 69 again.
        for (int first : {1, 82, 163, 244}) {
            const PenTip tip = EveryWeightTip(first);
            const PreparedTip prepared(tip, 255);
            for (bool vertical : {true, false}) {
                // The other coordinate is whole, and the origins of 2 to 4 keep all 19 rows and
                // columns inside the 27 × 23 buffer, so no weight is lost to clipping.
                const float x = vertical ? 13.0f : at, y = vertical ? at : 11.0f;
                for (const StampRows rows : RowWays()) {
                    TestBuffer ours(27, 23, background), theirs(27, 23, background);
                    StampFraction(ours.view(), prepared, x, y, colour, AxisOf(vertical), rows);
                    ReferenceStamp(theirs.view(), tip, x, y, colour, 255, vertical);
                    ASSERT_EQ(SameAs(ours, theirs), "")
                        << "fraction " << fraction << " first weight " << first << " rows "
                        << static_cast<int>(rows);
                }
            }
        }
    }
}

// Without a fraction the cell's weight is the blend's: every weight on every old byte value, with
// every colour byte value.
TEST(Stamps, BlendEveryWeightWithEveryByteExactly) {
    PenTip tip{};
    // The 361 cells hold 1 to 255 and then 1 to 106, with no zero among them, so one stamp tries
    // every weight.
    for (int i = 0; i < PenTip::kCells; ++i) tip.p[i] = static_cast<std::uint8_t>(i % 255 + 1);
    const PreparedTip prepared(tip, 255);
    for (int old = 0; old < 256; ++old) {
        // Repeats the old value in all three channels, so each channel meets it under its own
        // colour byte.
        const COLORREF background = 0x010101u * static_cast<COLORREF>(old);
        // The factors 7 and 13 are odd, so after wrapping at 256 each channel runs through all 256
        // byte values exactly once as old does.
        const COLORREF colour =
            MakeColour(static_cast<std::uint8_t>(old * 7), static_cast<std::uint8_t>(255 - old),
                       static_cast<std::uint8_t>(old * 13 + 5));
        for (const StampRows rows : RowWays()) {
            TestBuffer ours(27, 23, background), theirs(27, 23, background);
            StampFraction(ours.view(), prepared, 13.0f, 11.0f, colour, PreparedTip::kVertical,
                          rows);
            ReferenceStamp(theirs.view(), tip, 13.0f, 11.0f, colour, 255, true);
            ASSERT_EQ(SameAs(ours, theirs), "")
                << "old " << old << " rows " << static_cast<int>(rows);
        }
    }
}

TEST(Stamps, StayInsideTheBufferForAnyPoint) {
    const float inf = std::numeric_limits<float>::infinity();
    // Includes NaN, both infinities and values at or past the ends of the int range, where a plain
    // conversion to int is undefined, as well as points that put the tip partly or wholly outside.
    const float points[] = {-inf,  -3e9f, -2147483648.0f, -30.5f, -9.5f, 0.0f,
                            3.25f, 12.0f, 2147483520.0f,  3e9f,   inf,   std::nanf("")};
    const PreparedTip tip(BuiltInPatternSet().pattern[23], 255);
    for (float x : points) {
        for (float y : points) {
            // Smaller than a tip's 19 × 19 cells, so no point fits the whole grid inside and
            // clipping is needed throughout.
            TestBuffer buffer(5, 3, kWhite);
            StampSolid(buffer.view(), BuiltInPatternSet().pattern[15], x, y, 0);
            StampVerticalFraction(buffer.view(), tip, x, y, 0);
            StampHorizontalFraction(buffer.view(), tip, x, y, 0);
            ASSERT_TRUE(buffer.GuardsIntact()) << x << " " << y;
        }
    }
}

}  // namespace
}  // namespace dorimo
