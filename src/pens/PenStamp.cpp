#include "pens/PenStamp.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "canvas/Blend.h"

namespace dorimo {
namespace {

constexpr int kSide = PenTip::kSide;

// The pixel the tip's cell (0, 0) falls on, or false when no cell can reach the target (which
// also keeps huge or undefined coordinates from being converted to integers).
bool Origin(const PixelBuffer& target, float x, float y, int& ox, int& oy) {
    if (target.bits == nullptr || target.width <= 0 || target.height <= 0) return false;
    const float left = x - PenTip::kCentre;
    const float top = y - PenTip::kCentre;
    if (!(left > -kSide - 1.0f && left < target.width + 1.0f && top > -kSide - 1.0f &&
          top < target.height + 1.0f)) {
        return false;
    }
    ox = static_cast<int>(left);  // truncation toward zero
    oy = static_cast<int>(top);
    return true;
}

// Calls paint(pixel, row, col) for the cells in [rows] × [cols] whose pixels lie wholly in the
// target, walking memory row by row.
template <class Paint>
void ForCellsInside(const PixelBuffer& target, int ox, int oy, int firstRow, int lastRow,
                    int firstCol, int lastCol, Paint paint) {
    firstRow = std::max(firstRow, -oy);
    lastRow = std::min(lastRow, target.height - 1 - oy);
    firstCol = std::max(firstCol, -ox);
    lastCol = std::min(lastCol, target.width - 1 - ox);
    const std::int64_t stride = target.stride();
    for (int row = firstRow; row <= lastRow; ++row) {
        const std::int64_t rowStart = (std::int64_t{target.height} - 1 - (oy + row)) * stride;
        // A buffer shorter than its size says keeps only the pixels that fit.
        const int fitting = static_cast<int>(
            std::clamp<std::int64_t>((target.byteSize - rowStart) / 3 - ox - 1, -1, lastCol));
        std::uint8_t* pixel = target.bits + rowStart + 3 * (std::int64_t{ox} + firstCol);
        for (int col = firstCol; col <= fitting; ++col, pixel += 3) paint(pixel, row, col);
    }
}

void Blend(std::uint8_t* pixel, COLORREF colour, int alpha) {
    pixel[0] = BlendByte(pixel[0], BlueOf(colour), alpha);
    pixel[1] = BlendByte(pixel[1], GreenOf(colour), alpha);
    pixel[2] = BlendByte(pixel[2], RedOf(colour), alpha);
}

// The anti-aliased stamp: `dRow`, `dCol` point from a cell to the one before it along the
// fraction's axis, whose run a spill continues.
void StampFraction(const PixelBuffer& target, const PreparedTip& tip, float x, float y,
                   COLORREF colour, float fractional, int dRow, int dCol) {
    int ox = 0, oy = 0;
    if (tip.firstRow > tip.lastRow || !Origin(target, x, y, ox, oy)) return;
    const int fraction = FractionOf(fractional);
    // A spill lands one cell past the last row (column) of a run, inside the grid only.
    const int lastRow = std::min(tip.lastRow + dRow, kSide - 1);
    const int lastCol = std::min(tip.lastCol + dCol, kSide - 1);
    ForCellsInside(
        target, ox, oy, tip.firstRow, lastRow, tip.firstCol, lastCol,
        [&](std::uint8_t* pixel, int row, int col) {
            if (tip.Value(row, col) != 0) {
                Blend(pixel, colour, WeightsFor(tip.Weight(row, col), fraction).main);
            } else if (row >= dRow && col >= dCol && tip.Value(row - dRow, col - dCol) != 0) {
                const int before = tip.Weight(row - dRow, col - dCol);
                Blend(pixel, colour, WeightsFor(before, fraction).spill);
            }
        });
}

}  // namespace

PreparedTip::PreparedTip(const PenTip& tip, int density) {
    const int d = std::clamp(density, 0, 255);
    for (int row = 0; row < kSide; ++row) {
        for (int col = 0; col < kSide; ++col) {
            const int i = row * kSide + col;
            value_[i] = tip.p[i];
            weight_[i] = static_cast<std::uint8_t>(CellWeight(tip.p[i], d));
            if (tip.p[i] == 0) continue;
            firstRow = std::min(firstRow, row);
            lastRow = std::max(lastRow, row);
            firstCol = std::min(firstCol, col);
            lastCol = std::max(lastCol, col);
        }
    }
}

int FractionOf(float coordinate) {
    if (!(std::fabs(coordinate) < 1e15f)) return 0;
    return static_cast<int>(static_cast<std::int64_t>(coordinate * 1000.0f) % 1000);
}

int CellWeight(int value, int density) {
    return value == 255 ? density : static_cast<int>(DivideBy255(unsigned(density * value)));
}

void StampSolid(const PixelBuffer& target, const PenTip& tip, float x, float y, COLORREF colour) {
    int ox = 0, oy = 0;
    if (!Origin(target, x, y, ox, oy)) return;
    ForCellsInside(target, ox, oy, 0, kSide - 1, 0, kSide - 1,
                   [&](std::uint8_t* pixel, int row, int col) {
                       if (tip.At(row, col) == 0) return;
                       pixel[0] = BlueOf(colour);
                       pixel[1] = GreenOf(colour);
                       pixel[2] = RedOf(colour);
                   });
}

void StampVerticalFraction(const PixelBuffer& target, const PreparedTip& tip, float x, float y,
                           COLORREF colour) {
    StampFraction(target, tip, x, y, colour, y, 1, 0);
}

void StampHorizontalFraction(const PixelBuffer& target, const PreparedTip& tip, float x, float y,
                             COLORREF colour) {
    StampFraction(target, tip, x, y, colour, x, 0, 1);
}

}  // namespace dorimo
