/*
 * Checks BlitZoomed, which magnifies a source picture by a whole factor into a rectangle of a
 * destination buffer. A table of cases drives one parameterised test that works out the expected
 * colour of every destination pixel from its coordinates, then a hand-drawn picture pins the look
 * at zoom 8. Destinations start out filled with kUntouched, so paint in the wrong place shows up
 * as a difference, and FirstWrongPixel answers with an empty string when the pictures agree.
 */
#include <gtest/gtest.h>

#include "picture/PixelTesting.h"
#include "picture/Raster.h"

namespace dorimo {
namespace {

using testing::FirstWrongPixel;
using testing::TestBuffer;

constexpr COLORREF kGrid = 0x505050;
constexpr COLORREF kUntouched = 0x0000FF;

// The first component follows the column and the second the row, so a block taken from the wrong
// source pixel is noticed. For the 5 by 4 source both stay within a byte: 20 + 30 * 4 = 140 and
// 200 - 40 * 3 = 80.
COLORREF SourceColour(int x, int y) {
    return MakeColour(std::uint8_t(20 + 30 * x), std::uint8_t(200 - 40 * y), 7);
}

struct ZoomCase {
    const char* name;
    // ox and oy count magnified pixels and may start the view inside a block; sx and sy count
    // whole source pixels.
    int zoom, ox, oy, sx, sy;
    Rect rect;
};

const ZoomCase kZoomCases[] = {
    {"Zoom8", 8, 0, 0, 0, 0, {0, 0, 16, 16}},       {"Zoom8Offset", 8, 3, 5, 1, 1, {1, 2, 17, 13}},
    {"Zoom4NoGrid", 4, 1, 2, 0, 0, {0, 0, 15, 11}}, {"Zoom2", 2, 1, 0, 2, 1, {3, 0, 9, 7}},
    {"Zoom16", 16, 15, 15, 0, 0, {0, 0, 20, 20}},   {"Zoom32", 32, 30, 0, 0, 2, {0, 0, 20, 20}},
};

class BlitZoomedCase : public ::testing::TestWithParam<ZoomCase> {};

// Column i of the rectangle shows source column sx + (ox + i) / Z, row j source row
// sy + (oy + j) / Z; from zoom 8 the last column and row of each block are grid grey.
TEST_P(BlitZoomedCase, PaintsBlocksAndGrid) {
    const ZoomCase c = GetParam();
    TestBuffer source(5, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) WritePixel(source.view(), x, y, SourceColour(x, y));
    }
    // The 20 by 20 rectangles reach one row below these 19 rows, so the blit has to clip them.
    TestBuffer dest(21, 19, kUntouched);
    BlitZoomed(dest.view(), c.rect.x, c.rect.y, c.rect.w, c.rect.h, c.ox, c.oy, source.view(), c.sx,
               c.sy, c.zoom);
    EXPECT_EQ(FirstWrongPixel(dest,
                              [&](int x, int y) {
                                  const int i = x - c.rect.x, j = y - c.rect.y;
                                  if (i < 0 || j < 0 || i >= c.rect.w || j >= c.rect.h) {
                                      return kUntouched;
                                  }
                                  const int sourceX = c.sx + (c.ox + i) / c.zoom;
                                  const int sourceY = c.sy + (c.oy + j) / c.zoom;
                                  // Zoom2 runs off the source: at i = 5 the column is 2 + (1 + 5)
                                  // / 2 = 5, one past the last, and the destination keeps its fill
                                  // from there on.
                                  if (sourceX >= 5 || sourceY >= 4) return kUntouched;
                                  const bool grid =
                                      c.zoom >= 8 && ((c.ox + i) % c.zoom == c.zoom - 1 ||
                                                      (c.oy + j) % c.zoom == c.zoom - 1);
                                  return grid ? kGrid : SourceColour(sourceX, sourceY);
                              }),
              "");
    EXPECT_TRUE(dest.GuardsIntact());
}

INSTANTIATE_TEST_SUITE_P(Zooms, BlitZoomedCase, ::testing::ValuesIn(kZoomCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BlitZoomed, AtZoom8ShowsSevenBySevenBlocksFramedRightAndBelow) {
    const auto key = [](char c) -> COLORREF {
        return c == 'a' ? 0x0000AA : c == 'b' ? 0x00BB00 : c == '+' ? kGrid : kUntouched;
    };
    TestBuffer source({"ab"}, key);
    // Two blocks of 8 columns fill the width; the ninth row lies below the one-row source and
    // stays as it was.
    TestBuffer dest(16, 9, kUntouched);
    BlitZoomed(dest.view(), 0, 0, 16, 9, 0, 0, source.view(), 0, 0, 8);
    EXPECT_EQ(FirstWrongPixel(dest,
                              {"aaaaaaa+bbbbbbb+", "aaaaaaa+bbbbbbb+", "aaaaaaa+bbbbbbb+",
                               "aaaaaaa+bbbbbbb+", "aaaaaaa+bbbbbbb+", "aaaaaaa+bbbbbbb+",
                               "aaaaaaa+bbbbbbb+", "++++++++++++++++", "................"},
                              key),
              "");
}

TEST(BlitZoomed, IgnoresAZoomBelowOne) {
    TestBuffer source(2, 2, 0), dest(4, 4, kUntouched);
    // Zero could not serve as a divisor in the column and row formula, so such zooms must paint
    // nothing.
    BlitZoomed(dest.view(), 0, 0, 4, 4, 0, 0, source.view(), 0, 0, 0);
    BlitZoomed(dest.view(), 0, 0, 4, 4, 0, 0, source.view(), 0, 0, -8);
    EXPECT_EQ(FirstWrongPixel(dest, [](int, int) { return kUntouched; }), "");
}

}  // namespace
}  // namespace dorimo
