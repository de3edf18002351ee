/*
 * Runs the rectangle routines, pixel access, byte arithmetic and blits on small buffers and
 * compares the results with plain per-byte formulas or hand-worked tables. Two parameterised
 * fixtures, RectRoutine and Combine, take a routine and its expected result from a table row, so a
 * further routine is covered by adding a row. Pattern is a pure function of position, which lets a
 * test recompute what a pixel held before the call. Tests with wild coordinates check the guard
 * bytes rather than the picture. Each test builds its own buffers, so their order does not matter.
 */
#include "picture/Raster.h"

#include <gtest/gtest.h>

#include <climits>

#include "picture/Blend.h"
#include "picture/PixelTesting.h"

namespace dorimo {
namespace {

using testing::FirstWrongPixel;
using testing::TestBuffer;

// A colour whose three bytes differ from pixel to pixel.
COLORREF Pattern(int x, int y) {
    // The casts wrap modulo 256: at (6, 4) the last byte is 540 + 124 + 200 = 864, stored as 96.
    return MakeColour(std::uint8_t(x * 40 + y * 7 + 3), std::uint8_t(x * 11 + y * 60 + 100),
                      std::uint8_t(x * 90 + y * 31 + 200));
}

// Only pixels are written, so row padding keeps the guard byte value that TestBuffer starts with.
TestBuffer PatternBuffer(int width, int height) {
    TestBuffer buffer(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) WritePixel(buffer.view(), x, y, Pattern(x, y));
    }
    return buffer;
}

// Applies `op` to each byte on its own. The channel number is the byte's place within the stored
// pixel, blue first.
COLORREF PerByte(COLORREF c, std::uint8_t (*op)(std::uint8_t, int channel)) {
    return MakeColour(op(RedOf(c), 2), op(GreenOf(c), 1), op(BlueOf(c), 0));
}

// A rectangle routine paired with the formula for one byte inside the rectangle. `apply` takes x,
// y, width and height in that order.
struct RectCase {
    const char* name;
    void (*apply)(const PixelBuffer&, int, int, int, int);
    std::uint8_t (*byte)(std::uint8_t c, int channel);  // channel 0 blue, 1 green, 2 red
};

// The formulas stay within a byte without clamping: Lighten gives at most 127 + 127 = 254 and Tint
// at most 127 + 80 = 207. FillColour is called with red 1, green 2 and blue 3, hence 3 - channel.
const RectCase kRectCases[] = {
    {"Lighten", LightenRect, [](std::uint8_t c, int) { return std::uint8_t(c / 2 + 127); }},
    {"Tint", TintRect,
     [](std::uint8_t c, int channel) {
         // In stored order: blue gains the most, red the least.
         const int add[] = {80, 23, 12};
         return std::uint8_t(c / 2 + add[channel]);
     }},
    {"Darken", DarkenRect, [](std::uint8_t c, int) { return std::uint8_t(c / 2); }},
    {"Invert", InvertRect, [](std::uint8_t c, int) { return std::uint8_t(255 - c); }},
    {"FillBlack", FillBlack, [](std::uint8_t, int) { return std::uint8_t(0); }},
    {"FillGrey", FillGrey, [](std::uint8_t, int) { return std::uint8_t(128); }},
    {"FillWhite", FillWhite, [](std::uint8_t, int) { return std::uint8_t(255); }},
    {"FillColour",
     [](const PixelBuffer& b, int x, int y, int w, int h) { FillColour(b, x, y, w, h, 1, 2, 3); },
     [](std::uint8_t, int channel) { return std::uint8_t(3 - channel); }},
};

class RectRoutine : public ::testing::TestWithParam<RectCase> {};

// The rectangle covers columns 2 to 5 and rows 1 to 3, which leaves untouched pixels on all four
// sides, so an error of one in any edge shows.
TEST_P(RectRoutine, ChangesOnlyTheRectangle) {
    TestBuffer buffer = PatternBuffer(7, 5);  // stride 24: three padding bytes per row
    GetParam().apply(buffer.view(), 2, 1, 4, 3);
    EXPECT_EQ(FirstWrongPixel(buffer,
                              [&](int x, int y) {
                                  const bool inside = x >= 2 && x < 6 && y >= 1 && y < 4;
                                  return inside ? PerByte(Pattern(x, y), GetParam().byte)
                                                : Pattern(x, y);
                              }),
              "");
    EXPECT_TRUE(buffer.GuardsIntact());
}

// Far outside, huge, negative and empty rectangles touch nothing outside the buffer.
TEST_P(RectRoutine, StaysInsideTheBufferForAnyRectangle) {
    // With these limits x + w can pass INT_MAX, as in {big - 1, 0, 2, 1}, so a routine that adds
    // before clipping would overflow.
    const int big = INT_MAX, small = INT_MIN;
    const Rect rects[] = {
        {-5, -5, 20, 20}, {small, small, big, big}, {0, 0, big, big}, {big, big, big, big},
        {-100, 2, 3, 1},  {0, -1000000, 7, 3},      {0, 0, -3, 4},    {0, 0, 0, 0},
        {small, 0, 7, 5}, {6, 4, 1000, 1000},       {-1, 0, 2, 1},    {big - 1, 0, 2, 1}};
    for (const Rect& r : rects) {
        // A fresh buffer for each rectangle ties a damaged guard to the rectangle named in the
        // message. The pixels themselves are not compared here.
        TestBuffer buffer = PatternBuffer(7, 5);
        GetParam().apply(buffer.view(), r.x, r.y, r.w, r.h);
        EXPECT_TRUE(buffer.GuardsIntact()) << r.x << "," << r.y << "," << r.w << "," << r.h;
    }
}

// The case name becomes part of the test name, so it has to be unique in the table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Routines, RectRoutine, ::testing::ValuesIn(kRectCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RectRoutines, ClipAtEveryEdge) {
    const auto key = [](char c) { return c == '#' ? 0u : 0xFFFFFFu; };
    // Four pixels fill a 12-byte row with no padding. Rows are stored bottom first, so a write
    // past the end of row 1 would blacken (0, 0), which the guards could not show.
    TestBuffer right(4, 3, 0xFFFFFF);
    FillBlack(right.view(), 3, 1, 2, 1);  // does not run on into the next stored row
    EXPECT_EQ(FirstWrongPixel(right, {"....", "...#", "...."}, key), "");
    TestBuffer left(4, 3, 0xFFFFFF);
    // Columns -1 to 1 are cut to 0 and 1, and rows 2 and 3 to row 2.
    FillBlack(left.view(), -1, 2, 3, 2);
    EXPECT_EQ(FirstWrongPixel(left, {"....", "....", "##.."}, key), "");
}

// The bottom row comes first in memory, so a short buffer loses rows from the top. Row 1 has only
// 7 of its 12 bytes and must stay white, although two of its pixels would fit.
TEST(RectRoutines, LeaveOutRowsAShortBufferDoesNotHoldWhole) {
    TestBuffer buffer(4, 3, 0xFFFFFF);
    PixelBuffer view = buffer.view();
    view.byteSize = 12 + 7;  // the bottom row and two pixels of the next
    FillBlack(view, 0, 0, 4, 3);
    EXPECT_EQ(FirstWrongPixel(buffer, {"....", "....", "####"},
                              [](char c) { return c == '#' ? 0u : 0xFFFFFFu; }),
              "");
}

TEST(ReplaceColour, ChangesOnlyExactMatches) {
    // 'n' differs from 'a' by one in blue only, so a comparison with any tolerance would be
    // caught.
    const auto key = [](char c) -> COLORREF {
        return c == 'a'   ? MakeColour(10, 20, 30)
               : c == 'n' ? MakeColour(10, 20, 31)
               : c == 'b' ? MakeColour(1, 2, 3)
                          : 0xFFFFFF;
    };
    TestBuffer buffer({"aana", "anaa", "aaaa"}, key);
    // Only columns 0 to 2 of rows 0 and 1 are covered; the 'a' pixels in column 3 and row 2 match
    // the colour but must survive.
    ReplaceColour(buffer.view(), 0, 0, 3, 2, 10, 20, 30, 1, 2, 3);
    EXPECT_EQ(FirstWrongPixel(buffer, {"bbna", "bnba", "aaaa"}, key), "");
}

TEST(ReadPixel, ReturnsBlackOutsideTheBuffer) {
    // The fill is not black, so a read that lands on a real pixel cannot pass for the black
    // returned outside.
    TestBuffer buffer(3, 2, 0x123456);
    EXPECT_EQ(ReadPixel(buffer.view(), 0, 0), 0x123456u);
    EXPECT_EQ(ReadPixel(buffer.view(), 0, 2), 0u);
    EXPECT_EQ(ReadPixel(buffer.view(), 0, -1), 0u);
    EXPECT_EQ(ReadPixel(buffer.view(), INT_MIN, INT_MAX), 0u);
    EXPECT_EQ(ReadPixel(buffer.view(), 3, 1), 0u);  // the last row's padding is not a pixel
    EXPECT_EQ(ReadPixel(PixelBuffer{}, 0, 0), 0u);
}

TEST(WritePixel, IgnoresPixelsOutsideThePicture) {
    TestBuffer buffer(3, 2, 0xFFFFFF);
    // One step past each edge, then both extremes at once.
    const std::pair<int, int> outside[] = {{3, 0}, {-1, 0}, {0, 2}, {0, -1}, {INT_MAX, INT_MIN}};
    for (auto [x, y] : outside) {
        WritePixel(buffer.view(), x, y, 0);
        // Weight 255 replaces the old colour fully, so a stray blend would leave a black pixel.
        BlendPixel(buffer.view(), x, y, 0, 255);
    }
    EXPECT_EQ(FirstWrongPixel(buffer, [](int, int) { return 0xFFFFFFu; }), "");
    EXPECT_TRUE(buffer.GuardsIntact());
}

// Weight 255 must give exactly the new colour and weight 0 exactly the old one, with no rounding
// loss at either end.
TEST(BlendPixel, WeighsNewAndOldBytes) {
    TestBuffer buffer(2, 1, MakeColour(100, 0, 255));
    BlendPixel(buffer.view(), 0, 0, MakeColour(200, 255, 0), 255);
    EXPECT_EQ(buffer.At(0, 0), MakeColour(200, 255, 0));
    BlendPixel(buffer.view(), 1, 0, MakeColour(200, 255, 0), 0);
    EXPECT_EQ(buffer.At(1, 0), MakeColour(100, 0, 255));
    // The two products are truncated separately. Dividing their sum once would give 38300 / 255 =
    // 150 for red instead of 149.
    BlendPixel(buffer.view(), 1, 0, MakeColour(200, 255, 0), 128);
    // trunc(200 × 128 / 255) + trunc(100 × 127 / 255) = 100 + 49; 128 + 0; 0 + 127.
    EXPECT_EQ(buffer.At(1, 0), MakeColour(149, 128, 127));
}

// Covers all 65536 pairs; the expected value is the quotient rounded down.
TEST(ScaleByte, IsExactForEveryPairOfBytes) {
    for (unsigned a = 0; a < 256; ++a) {
        for (unsigned b = 0; b < 256; ++b) {
            ASSERT_EQ(ScaleByte(std::uint8_t(a), std::uint8_t(b)), a * b / 255) << a << " " << b;
        }
    }
}

TEST(DivideBy255Wide, IsExactForLargeNumbers) {
    // Picks both sides of the first step, exact multiples such as 254745 = 999 * 255, and the top
    // of the signed and unsigned ranges.
    for (std::uint32_t x : {0u, 254u, 255u, 65535u, 254745u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        EXPECT_EQ(DivideBy255Wide(x), x / 255) << x;
    }
    for (std::uint32_t x = 0; x < 300000; ++x) ASSERT_EQ(DivideBy255Wide(x), x / 255) << x;
}

// Per-byte results for a few destination and source pairs, worked out by hand.
constexpr std::uint8_t kDest[] = {200, 100, 255, 0, 128};
// Entry i pairs with kDest[i]: destination greater, source greater, both full, zero under full,
// and two middle values.
constexpr std::uint8_t kSource[] = {100, 200, 255, 255, 64};

// expected[i] is the destination byte after combining kDest[i] with kSource[i].
struct CombineCase {
    const char* name;
    void (*apply)(const PixelBuffer& dest, const PixelBuffer& source);
    std::uint8_t expected[5];
};

// Taking the mode as a template argument gives every mode a plain function of the same signature,
// which is what `apply` can point to.
template <BlendMode kMode>
void Mode(const PixelBuffer& d, const PixelBuffer& s) {
    BlitMode(d, 0, 0, 5, 1, s, 0, 0, kMode);
}
template <std::uint32_t kRop>
void Rop(const PixelBuffer& d, const PixelBuffer& s) {
    BlitRop(d, 0, 0, 5, 1, s, 0, 0, kRop);
}

// Multiply truncates: 200 * 100 / 255 = 78. LightenBy adds that product to the destination and
// stops at 255, so 100 becomes 178; DarkenBy subtracts it, so 200 becomes 122. Unknown modes and
// raster operations must leave the destination as it was, so their rows repeat kDest.
const CombineCase kCombineCases[] = {
    {"Max", Mode<BlendMode::Max>, {200, 200, 255, 255, 128}},
    {"Min", Mode<BlendMode::Min>, {100, 100, 255, 0, 64}},
    {"And", Mode<BlendMode::And>, {64, 64, 255, 0, 0}},
    {"Or", Mode<BlendMode::Or>, {236, 236, 255, 255, 192}},
    {"Add", Mode<BlendMode::Add>, {255, 255, 255, 255, 192}},
    {"Subtract", Mode<BlendMode::Subtract>, {100, 0, 0, 0, 64}},
    {"Multiply", Mode<BlendMode::Multiply>, {78, 78, 255, 0, 32}},
    {"LightenBy", Mode<BlendMode::LightenBy>, {255, 178, 255, 0, 160}},
    {"DarkenBy", Mode<BlendMode::DarkenBy>, {122, 22, 0, 0, 96}},
    {"UnknownMode", Mode<BlendMode{9}>, {200, 100, 255, 0, 128}},
    {"NegativeMode", Mode<BlendMode{-1}>, {200, 100, 255, 0, 128}},
    {"SrcCopy", Rop<SRCCOPY>, {100, 200, 255, 255, 64}},
    {"NotSrcCopy", Rop<NOTSRCCOPY>, {155, 55, 0, 0, 191}},
    {"SrcAnd", Rop<SRCAND>, {64, 64, 255, 0, 0}},
    {"SrcPaint", Rop<SRCPAINT>, {236, 236, 255, 255, 192}},
    {"UnknownRop", Rop<0x00AA0029>, {200, 100, 255, 0, 128}},
};

class Combine : public ::testing::TestWithParam<CombineCase> {};

TEST_P(Combine, GivesTheTableResultForEveryByte) {
    // Blue, green and red of a pixel carry the same pair, shifted per channel so a swapped
    // channel shows.
    TestBuffer dest(5, 1), source(5, 1);
    // Fifteen bytes are the five pixels without the row padding. Byte 4, green of pixel 1, uses
    // pair (1 + 1) % 5 = 2.
    for (int i = 0; i < 15; ++i) {
        dest.bytes()[i] = kDest[(i / 3 + i % 3) % 5];
        source.bytes()[i] = kSource[(i / 3 + i % 3) % 5];
    }
    GetParam().apply(dest.view(), source.view());
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(dest.bytes()[i], GetParam().expected[(i / 3 + i % 3) % 5]) << "byte " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, Combine, ::testing::ValuesIn(kCombineCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The rows differ in stride as well as width, so using one buffer's stride for the other would
// shift the copy. Destination (3, 3) comes from source (2, 2).
TEST(BlitRop, CopiesBetweenBuffersOfDifferentWidths) {
    TestBuffer source = PatternBuffer(3, 3);
    TestBuffer dest(7, 5, 0xFFFFFF);
    BlitRop(dest.view(), 2, 1, 2, 3, source.view(), 1, 0, SRCCOPY);
    EXPECT_EQ(FirstWrongPixel(dest,
                              [](int x, int y) {
                                  const bool inside = x >= 2 && x < 4 && y >= 1 && y < 4;
                                  return inside ? Pattern(x - 1, y - 1) : 0xFFFFFFu;
                              }),
              "");
}

TEST(BlitRop, SkipsPixelsWhoseSourceLiesOutsideTheSource) {
    TestBuffer source = PatternBuffer(3, 3);
    TestBuffer dest(3, 4, 0xFFFFFF);
    // Destination row y reads source row y - 2, so rows 0 and 1 have no source and stay white
    // while rows 2 and 3 receive source rows 0 and 1.
    BlitRop(dest.view(), 0, 0, 3, 4, source.view(), 0, -2, SRCCOPY);  // source rows -2 .. 1
    EXPECT_EQ(
        FirstWrongPixel(dest, [](int x, int y) { return y >= 2 ? Pattern(x, y - 2) : 0xFFFFFFu; }),
        "");
}

TEST(Blits, StayInsideBothBuffersForAnyCoordinates) {
    const int big = INT_MAX, small = INT_MIN;
    // Mixes extremes, whose sums with a width can overflow, with small offsets that really overlap
    // the pictures. The values change roles between the calls so that source and destination both
    // meet them.
    const int values[] = {small, -1000000, -3, 0, 2, 1000000, big};
    for (int x : values) {
        for (int sy : values) {
            for (int w : {1, 5, 1000, big}) {
                TestBuffer dest = PatternBuffer(6, 4), source = PatternBuffer(5, 3);
                BlitRop(dest.view(), x, x, w, w, source.view(), sy, sy, SRCCOPY);
                BlitMode(dest.view(), sy, x, w, w, source.view(), x, sy, BlendMode::Multiply);
                BlitZoomed(dest.view(), x, sy, w, w, x, sy, source.view(), sy, x, 8);
                BlitZoomed(dest.view(), sy, x, w, w, 3, 0, source.view(), x, x, w);
                DrawNumber3(dest.view(), x, sy, w, DigitStrip{source.view(), sy, x});
                // The source guards are checked too, since a blit has no business writing there.
                // Only the guards count; the resulting pixels are not compared.
                ASSERT_TRUE(dest.GuardsIntact() && source.GuardsIntact())
                    << x << " " << sy << " " << w;
            }
        }
    }
}

}  // namespace
}  // namespace dorimo
