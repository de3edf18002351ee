/*
 * Checks the pen tip tables: grids of cells centred on row 9, column 9, each with a stored width.
 * Hand-made cells first pin down how a width follows from the cells, and the later tests rely on
 * that to hold the built-in set to a table of widths, cell counts and single values. The built-in
 * set is only read here, so these tests can run in any order.
 */
#include "pens/PenTips.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

namespace dorimo {
namespace {

int NonZeroCells(const PenTip& tip) {
    int count = 0;
    for (std::uint8_t cell : tip.p) count += cell != 0;
    return count;
}

// The width is one more than the larger of the row and column distances from (9, 9) to the
// farthest non-zero cell: (11, 8) gives max(2, 1) + 1 = 3. Cells pile up in the same tip, so each
// expectation covers all those set so far.
TEST(TipWidth, CountsTheFarthestCellByChebyshevDistance) {
    PenTip tip{};
    EXPECT_EQ(TipWidth(tip), 1);  // empty
    tip.At(9, 9) = 1;
    EXPECT_EQ(TipWidth(tip), 1);
    tip.At(11, 8) = 7;
    EXPECT_EQ(TipWidth(tip), 3);
    tip.At(0, 12) = 1;  // only the row is far
    EXPECT_EQ(TipWidth(tip), 10);
    PenTip corner{};
    corner.At(18, 18) = 255;
    EXPECT_EQ(TipWidth(corner), 10);
}

TEST(RecomputeWidths, SetsEveryTip) {
    pattern_set set{};
    set.pattern[3].At(0, 9) = 5;
    // A stale width that no grid could give, so a tip that RecomputeWidths skipped would show up.
    for (PenTip& tip : set.pattern) tip.width = 77;
    RecomputeWidths(set);
    EXPECT_EQ(set.pattern[3].width, 10);
    EXPECT_EQ(set.pattern[0].width, 1);
    EXPECT_EQ(set.pattern[23].width, 1);
}

TEST(BlankPatternSet, HasOneFullCentreCellPerTip) {
    const pattern_set set = BlankPatternSet();
    for (const PenTip& tip : set.pattern) {
        EXPECT_EQ(NonZeroCells(tip), 1);
        EXPECT_EQ(tip.At(9, 9), 255);
        EXPECT_EQ(tip.width, 1);
        for (std::uint8_t byte : tip.reserved) EXPECT_EQ(byte, 0);
    }
}

// The widths, the number of cells (0 when the table leaves it open) and the values the table
// fixes for the built-in set.
struct BuiltInCase {
    int tip;
    int width;
    int cells;
};

class BuiltInTip : public ::testing::TestWithParam<BuiltInCase> {};

TEST_P(BuiltInTip, HasItsWidthAndCells) {
    const BuiltInCase c = GetParam();
    const PenTip& tip = BuiltInPatternSet().pattern[c.tip];
    EXPECT_EQ(tip.width, c.width);
    // The stored width must also agree with the one derived from the cells.
    EXPECT_EQ(TipWidth(tip), c.width);
    if (c.cells > 0) {
        EXPECT_EQ(NonZeroCells(tip), c.cells);
    }
    for (std::uint8_t byte : tip.reserved) EXPECT_EQ(byte, 0);
}

// A tip of width w reaches at most (2w - 1) squared cells. Tips 11 to 15 have exactly that many,
// such as 81 for width 5, so they are full squares.
INSTANTIATE_TEST_SUITE_P(
    Table, BuiltInTip,
    ::testing::Values(BuiltInCase{0, 1, 1}, BuiltInCase{1, 2, 4}, BuiltInCase{2, 2, 9},
                      BuiltInCase{3, 3, 13}, BuiltInCase{4, 3, 21}, BuiltInCase{5, 4, 0},
                      BuiltInCase{6, 5, 0}, BuiltInCase{7, 6, 0}, BuiltInCase{8, 7, 0},
                      BuiltInCase{9, 8, 0}, BuiltInCase{10, 9, 0}, BuiltInCase{11, 2, 9},
                      BuiltInCase{12, 3, 25}, BuiltInCase{13, 4, 49}, BuiltInCase{14, 5, 81},
                      BuiltInCase{15, 6, 121}, BuiltInCase{16, 3, 3}, BuiltInCase{17, 3, 5},
                      BuiltInCase{18, 5, 10}, BuiltInCase{19, 7, 19}, BuiltInCase{20, 7, 16},
                      BuiltInCase{21, 8, 18}, BuiltInCase{22, 8, 14}, BuiltInCase{23, 9, 28}));

TEST(BuiltInPatternSet, KeepsTheStatedValues) {
    struct StatedCell {
        int tip, row, col, value;
    };
    constexpr StatedCell kCells[] = {
        {0, 9, 9, 255}, {1, 10, 10, 98}, {2, 8, 8, 31},  {2, 9, 9, 120}, {3, 9, 7, 45},
        {4, 7, 9, 45},  {4, 7, 7, 0},  // corners empty
        {4, 8, 9, 65},  {4, 8, 8, 55},   {4, 9, 9, 85},  {5, 9, 6, 35},  {5, 9, 9, 75},
        {10, 9, 1, 12}, {10, 9, 9, 65},  {14, 5, 5, 54}, {17, 9, 9, 53}, {16, 10, 8, 75},
    };
    const auto& tips = BuiltInPatternSet().pattern;
    for (const StatedCell& cell : kCells) {
        EXPECT_EQ(tips[cell.tip].At(cell.row, cell.col), cell.value)
            << "tip " << cell.tip << " (" << cell.row << ", " << cell.col << ")";
    }
}

TEST(BuiltInPatternSet, RoundTipsFallOffFromTheCentre) {
    for (int index = 4; index <= 10; ++index) {
        const PenTip& tip = BuiltInPatternSet().pattern[index];
        // Walks from the centre to the right edge, column 18; equal neighbours pass.
        for (int col = 9; col < 18; ++col) {
            EXPECT_GE(tip.At(9, col), tip.At(9, col + 1)) << "tip " << index << " col " << col;
        }
        // The corner of the tip's bounding square must be empty: width 9 reaches 8 cells out, so
        // the corner is (1, 1).
        EXPECT_EQ(tip.At(9 - tip.width + 1, 9 - tip.width + 1), 0) << "tip " << index;
    }
}

TEST(BuiltInPatternSet, SpraysUseOnlyTheirStatedValues) {
    const std::vector<std::vector<int>> values = {{29, 43},         {15, 29, 48}, {15, 29, 55},
                                                  {15, 23, 41, 55}, {31, 70, 79}, {15, 20, 34, 52}};
    for (int i = 0; i < 6; ++i) {
        std::set<int> seen;
        for (std::uint8_t cell : BuiltInPatternSet().pattern[18 + i].p) {
            if (cell != 0) seen.insert(cell);
        }
        // Comparing whole sets fails on a stray value and also on a stated value that no cell
        // uses.
        EXPECT_EQ(seen, std::set<int>(values[i].begin(), values[i].end())) << "tip " << 18 + i;
    }
}

TEST(CurrentPatternSet, StartsAsTheBuiltInSet) {
    // Compares every byte, widths and reserved bytes included, so no earlier test in the process
    // may have changed the current set.
    EXPECT_EQ(std::memcmp(&CurrentPatternSet(), &BuiltInPatternSet(), sizeof(pattern_set)), 0);
}

}  // namespace
}  // namespace dorimo
