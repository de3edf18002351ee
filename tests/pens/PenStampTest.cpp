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

PenTip TipOf(std::initializer_list<std::tuple<int, int, int>> cells) {
    PenTip tip{};
    for (auto [row, col, value] : cells) tip.At(row, col) = static_cast<std::uint8_t>(value);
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
    EXPECT_EQ(FractionOf(10.0f), 0);
    EXPECT_EQ(FractionOf(12.5f), 500);
    EXPECT_EQ(FractionOf(-0.5f), -500);
    EXPECT_EQ(FractionOf(-2.25f), -250);
    EXPECT_EQ(FractionOf(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(FractionOf(std::numeric_limits<float>::infinity()), 0);
}

// The part of `buffer` at (x, y), w × h, as a buffer of its own.
TestBuffer Part(TestBuffer& buffer, int x, int y, int w, int h) {
    TestBuffer part(w, h);
    BlitRop(part.view(), 0, 0, w, h, buffer.view(), x, y, SRCCOPY);
    return part;
}

TEST(StampSolid, PaintsEveryNonZeroCellAroundThePoint) {
    TestBuffer buffer(30, 30, kWhite);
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
    StampSolid(buffer.view(), tip, 8.5f, 9.0f, 0);   // trunc(-0.5) = 0: pixel 9
    StampSolid(buffer.view(), tip, 3.7f, 9.0f, 0);   // trunc(-5.3) = -5: pixel 4
    StampSolid(buffer.view(), tip, 10.9f, 9.0f, 0);  // trunc(1.9) = 1: pixel 10
    StampSolid(buffer.view(), tip, 11.2f, 9.0f, 0);  // pixel 11
    TestBuffer row = Part(buffer, 0, 9, 16, 1);
    EXPECT_EQ(FirstWrongPixel(row, {"....#....###...."}, Shade), "");
}

TEST(StampVerticalFraction, SpillsBelowTheEndOfEachColumnRun) {
    TestBuffer buffer(30, 30, kWhite);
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
    StampHorizontalFraction(buffer.view(), PreparedTip(tip, 255), 12.5f, 12.0f, 0);
    TestBuffer part = Part(buffer, 10, 11, 7, 4);
    EXPECT_EQ(FirstWrongPixel(part, {".......", ".aab...", "..abab.", "......."}, Shade), "");
}

TEST(Stamps, ARunAtTheEdgeOfTheGridSpillsNothing) {
    const PenTip tip = TipOf({{18, 0, 255}, {0, 18, 255}});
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
    StampVerticalFraction(buffer.view(), PreparedTip(tip, 128), 12.0f, 12.0f, 0);
    TestBuffer row = Part(buffer, 11, 12, 4, 1);
    EXPECT_EQ(FirstWrongPixel(row, {".hq."}, Shade), "");
}

// The stamps exactly as the behaviour states them: column by column (row by row), carrying the
// previous cell, through BlendPixel.
void ReferenceStamp(const PixelBuffer& target, const PenTip& tip, float x, float y, COLORREF colour,
                    int density, bool vertical) {
    const int ox = static_cast<int>(std::trunc(x - 9)), oy = static_cast<int>(std::trunc(y - 9));
    const int f = static_cast<int>(static_cast<long long>((vertical ? y : x) * 1000.0f) % 1000);
    const auto weights = [&](int v) {
        const int a = v == 255 ? density : density * v / 255;
        const int scaled = a != 255 ? a * f / 255 : f;
        return std::pair{a - std::abs(scaled / 4), std::abs(scaled / 4)};
    };
    for (int outer = 0; outer < 19; ++outer) {
        int p = 0;
        for (int inner = 0; inner < 19; ++inner) {
            const int row = vertical ? inner : outer, col = vertical ? outer : inner;
            const int v = tip.At(row, col);
            if (v != 0) {
                BlendPixel(target, ox + col, oy + row, colour, weights(v).first);
            } else if (p != 0) {
                BlendPixel(target, ox + col, oy + row, colour, weights(p).second);
            }
            p = v;
        }
    }
}

TEST(Stamps, MatchTheCellByCellDefinitionEverywhere) {
    std::mt19937 random(7);
    std::vector<PenTip> tips(std::begin(BuiltInPatternSet().pattern),
                             std::end(BuiltInPatternSet().pattern));
    for (int n = 0; n < 8; ++n) {  // dense random tips, edges included
        PenTip tip{};
        for (auto& cell : tip.p) cell = random() % 3 == 0 ? 0 : static_cast<std::uint8_t>(random());
        tips.push_back(tip);
    }
    std::uniform_real_distribution<float> position(-14.0f, 40.0f);
    const int densities[] = {255, 254, 128, 1, 0};
    for (std::size_t t = 0; t < tips.size(); ++t) {
        for (int trial = 0; trial < 12; ++trial) {
            const float x = position(random), y = position(random);
            const int density = densities[trial % 5];
            const COLORREF colour = random() & 0xFFFFFF;
            const PreparedTip prepared(tips[t], density);
            for (bool vertical : {true, false}) {
                TestBuffer ours(27, 23, 0x4080C0), theirs(27, 23, 0x4080C0);
                if (vertical) {
                    StampVerticalFraction(ours.view(), prepared, x, y, colour);
                } else {
                    StampHorizontalFraction(ours.view(), prepared, x, y, colour);
                }
                ReferenceStamp(theirs.view(), tips[t], x, y, colour, density, vertical);
                ASSERT_EQ(FirstWrongPixel(ours, [&](int px, int py) { return theirs.At(px, py); }),
                          "")
                    << "tip " << t << " at " << x << ", " << y << " density " << density
                    << (vertical ? " vertical" : " horizontal");
                ASSERT_TRUE(ours.GuardsIntact());
            }
        }
    }
}

TEST(Stamps, StayInsideTheBufferForAnyPoint) {
    const float inf = std::numeric_limits<float>::infinity();
    const float points[] = {-inf,  -3e9f, -2147483648.0f, -30.5f, -9.5f, 0.0f,
                            3.25f, 12.0f, 2147483520.0f,  3e9f,   inf,   std::nanf("")};
    const PreparedTip tip(BuiltInPatternSet().pattern[23], 255);
    for (float x : points) {
        for (float y : points) {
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
