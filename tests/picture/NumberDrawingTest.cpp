#include <gtest/gtest.h>

#include "picture/PixelTesting.h"
#include "picture/Raster.h"

namespace dorimo {
namespace {

using testing::TestBuffer;

// A sheet whose digit glyphs sit at (3, 2); glyph d is a solid square of grey 10 + 20 × d, so a
// multiply onto white shows which digit went where.
class Digits : public ::testing::Test {
  protected:
    Digits() : sheet_(60, 9, 0xFFFFFF) {
        for (int d = 0; d < 10; ++d) {
            const auto grey = static_cast<std::uint8_t>(10 + 20 * d);
            FillColour(sheet_.view(), 3 + 5 * d, 2, 5, 5, grey, grey, grey);
        }
    }

    // The digit shown in each 5 × 5 cell from (1, 1), or -1 for an empty cell.
    std::vector<int> Cells(TestBuffer& dest, int places) {
        std::vector<int> cells;
        for (int place = 0; place < places; ++place) {
            const COLORREF c = dest.At(1 + 5 * place + 2, 3);
            cells.push_back(c == 0xFFFFFF ? -1 : (RedOf(c) - 10) / 20);
            EXPECT_EQ(dest.At(1 + 5 * place, 1), c);  // the whole cell is painted
            EXPECT_EQ(dest.At(1 + 5 * place + 4, 5), c);
        }
        return cells;
    }

    DigitStrip strip() { return DigitStrip{sheet_.view(), 3, 2}; }
    TestBuffer sheet_;
};

TEST_F(Digits, TwoDigitFormOmitsALeadingZero) {
    const std::pair<int, std::vector<int>> cases[] = {{0, {-1, 0}}, {5, {-1, 5}}, {10, {1, 0}},
                                                      {24, {2, 4}}, {99, {9, 9}}, {-3, {-1, 0}},
                                                      {123, {9, 9}}};
    for (const auto& [number, cells] : cases) {
        TestBuffer dest(20, 8, 0xFFFFFF);
        DrawNumber2(dest.view(), 1, 1, number, strip());
        EXPECT_EQ(Cells(dest, 3), (std::vector<int>{cells[0], cells[1], -1})) << number;
    }
}

TEST_F(Digits, ThreeDigitFormOmitsLeadingZeros) {
    const std::pair<int, std::vector<int>> cases[] = {{5, {-1, -1, 5}}, {40, {-1, 4, 0}},
                                                      {100, {1, 0, 0}}, {255, {2, 5, 5}},
                                                      {0, {-1, -1, 0}}, {1000, {9, 9, 9}}};
    for (const auto& [number, cells] : cases) {
        TestBuffer dest(20, 8, 0xFFFFFF);
        DrawNumber3(dest.view(), 1, 1, number, strip());
        EXPECT_EQ(Cells(dest, 3), cells) << number;
    }
}

TEST_F(Digits, MultipliesOntoWhatIsThere) {
    TestBuffer dest(20, 8, MakeColour(128, 128, 128));
    DrawNumber2(dest.view(), 1, 1, 7, strip());
    // 128 × (10 + 20 × 7) / 255 = 75.
    EXPECT_EQ(dest.At(8, 3), MakeColour(75, 75, 75));
}

}  // namespace
}  // namespace dorimo
