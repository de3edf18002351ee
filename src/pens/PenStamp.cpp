#include "pens/PenStamp.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "picture/Blend.h"
#include "picture/RowWalk.h"

namespace dorimo {
namespace {

constexpr int kSide = PenTip::kSide;

// The pixel the tip's cell (0, 0) falls on, or false when no cell can reach the target (which
// also keeps huge or undefined coordinates from being converted to integers).
bool Origin(const PixelBuffer& target, float x, float y, int& ox, int& oy) {
    if (!rowwalk::Usable(target)) return false;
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

// Calls paint(first pixel, row, first column, count) for the part of each tip row in
// [firstRow, lastRow] × [firstCol, lastCol] that falls wholly inside the target.
template <class PaintRow>
void ForTipRowsInside(const PixelBuffer& target, int ox, int oy, int firstRow, int lastRow,
                      int firstCol, int lastCol, PaintRow paint) {
    firstRow =
        static_cast<int>(std::max<std::int64_t>(firstRow, rowwalk::FirstWholeRow(target) - oy));
    lastRow = std::min(lastRow, target.height - 1 - oy);
    firstCol = std::max(firstCol, -ox);
    lastCol = std::min(lastCol, target.width - 1 - ox);
    if (firstCol > lastCol) return;
    for (int row = firstRow; row <= lastRow; ++row) {
        paint(target.bits + rowwalk::Offset(target, ox + firstCol, oy + row), row, firstCol,
              lastCol - firstCol + 1);
    }
}

// A blend prepared for one weight, laid out as the row bytes it spreads to: trunc(colour × a /
// 255) for blue, green and red, and 255 − a three times (the fourth byte of each is overwritten
// by the next pixel's).
struct Ink {
    std::uint32_t add;
    std::uint32_t keep;
};

Ink InkFor(COLORREF colour, int alpha) {
    const auto a = static_cast<std::uint8_t>(alpha);
    const std::uint32_t add = ScaleByte(BlueOf(colour), a) | ScaleByte(GreenOf(colour), a) << 8 |
                              ScaleByte(RedOf(colour), a) << 16;
    return {add, (255u - a) * 0x010101u};
}

void StampFraction(const PixelBuffer& target, const PreparedTip& tip, float x, float y,
                   COLORREF colour, PreparedTip::Axis axis) {
    int ox = 0, oy = 0;
    if (tip.firstRow > tip.lastRow || !Origin(target, x, y, ox, oy)) return;
    const int fraction = FractionOf(axis == PreparedTip::kVertical ? y : x);
    const int count = tip.WeightCount();
    Ink inks[1 + 2 * 256];
    inks[0] = InkFor(colour, 0);  // leaves the pixel as it is
    for (int k = 0; k < count; ++k) {
        const StampWeights w = WeightsFor(tip.WeightAt(k), fraction);
        inks[1 + k] = InkFor(colour, w.main);
        inks[1 + count + k] = InkFor(colour, w.spill);
    }
    // A spill lands one cell past the last row (column) of a run, inside the grid only.
    const bool vertical = axis == PreparedTip::kVertical;
    const int lastRow = std::min(tip.lastRow + (vertical ? 1 : 0), kSide - 1);
    const int lastCol = std::min(tip.lastCol + (vertical ? 0 : 1), kSide - 1);
    ForTipRowsInside(target, ox, oy, tip.firstRow, lastRow, tip.firstCol, lastCol,
                     [&](std::uint8_t* pixel, int row, int col, int count) {
                         // Spread the row's inks over its bytes, then blend them all at once.
                         std::uint8_t add[3 * kSide + 1], keep[3 * kSide + 1];
                         const std::uint16_t* code = &tip.Code(axis, row, col);
                         for (int i = 0; i < count; ++i) {
                             const Ink& ink = inks[code[i]];
                             std::memcpy(add + 3 * i, &ink.add, 4);
                             std::memcpy(keep + 3 * i, &ink.keep, 4);
                         }
                         BlendBytes(pixel, add, keep, 3 * count);
                     });
}

}  // namespace

PreparedTip::PreparedTip(const PenTip& tip, int density) {
    const int d = std::clamp(density, 0, 255);
    std::int16_t numberOf[256];
    std::fill(std::begin(numberOf), std::end(numberOf), std::int16_t{-1});
    std::uint16_t weightNumber[PenTip::kCells];
    for (int i = 0; i < PenTip::kCells; ++i) {
        if (tip.p[i] == 0) continue;
        const int a = CellWeight(tip.p[i], d);
        if (numberOf[a] < 0) {
            numberOf[a] = static_cast<std::int16_t>(weightCount_);
            weights_[weightCount_++] = static_cast<std::uint8_t>(a);
        }
        weightNumber[i] = static_cast<std::uint16_t>(numberOf[a]);
        firstRow = std::min(firstRow, i / kSide);
        lastRow = std::max(lastRow, i / kSide);
        firstCol = std::min(firstCol, i % kSide);
        lastCol = std::max(lastCol, i % kSide);
    }
    for (int row = 0; row < kSide; ++row) {
        for (int col = 0; col < kSide; ++col) {
            const int i = row * kSide + col;
            const auto codeAfter = [&](bool hasBefore, int before) -> std::uint16_t {
                if (tip.p[i] != 0) return static_cast<std::uint16_t>(1 + weightNumber[i]);
                if (hasBefore && tip.p[before] != 0) {
                    return static_cast<std::uint16_t>(1 + weightCount_ + weightNumber[before]);
                }
                return 0;
            };
            code_[kVertical][i] = codeAfter(row > 0, i - kSide);
            code_[kHorizontal][i] = codeAfter(col > 0, i - 1);
        }
    }
}

int FractionOf(float coordinate) {
    if (!(std::fabs(coordinate) < 1e15f)) return 0;
    return static_cast<int>(static_cast<std::int64_t>(coordinate * 1000.0f) % 1000);
}

int CellWeight(int value, int density) {
    return value == 255
               ? density
               : ScaleByte(static_cast<std::uint8_t>(density), static_cast<std::uint8_t>(value));
}

void StampSolid(const PixelBuffer& target, const PenTip& tip, float x, float y, COLORREF colour) {
    int ox = 0, oy = 0;
    if (!Origin(target, x, y, ox, oy)) return;
    ForTipRowsInside(target, ox, oy, 0, kSide - 1, 0, kSide - 1,
                     [&](std::uint8_t* pixel, int row, int col, int count) {
                         for (int i = 0; i < count; ++i, pixel += 3) {
                             if (tip.At(row, col + i) == 0) continue;
                             pixel[0] = BlueOf(colour);
                             pixel[1] = GreenOf(colour);
                             pixel[2] = RedOf(colour);
                         }
                     });
}

void StampVerticalFraction(const PixelBuffer& target, const PreparedTip& tip, float x, float y,
                           COLORREF colour) {
    StampFraction(target, tip, x, y, colour, PreparedTip::kVertical);
}

void StampHorizontalFraction(const PixelBuffer& target, const PreparedTip& tip, float x, float y,
                             COLORREF colour) {
    StampFraction(target, tip, x, y, colour, PreparedTip::kHorizontal);
}

}  // namespace dorimo
