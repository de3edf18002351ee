#pragma once

#include <cstdint>

#include "pens/PenTips.h"
#include "picture/Blend.h"
#include "platform/PixelBuffer.h"

namespace dorimo {

// A tip made ready for anti-aliased stamping at one density (once per stroke). Each cell gets
// a code saying what a stamp does to its pixel: nothing (0), blend with the main weight of
// weight k (1 + k), or with the spill of the run before it, of weight k (1 + count + k), where
// the weights a = density, or trunc(density × v / 255) for v below 255, are numbered k in
// order of first appearance. A stamp then works out each weight once, not once per cell.
class PreparedTip {
  public:
    enum Axis { kVertical = 0, kHorizontal = 1 };  // the axis the fraction lies on

    PreparedTip(const PenTip& tip, int density);

    const std::uint16_t& Code(Axis axis, int row, int col) const {
        return code_[axis][row * PenTip::kSide + col];
    }
    // The cell's own weight, or where it is 0 and the cell before it is not, that cell's weight;
    // and whether the cell has a weight of its own (255) or not (0). Rows of 32, zero past the
    // grid, so 32 bytes may be read from any cell.
    const std::uint8_t* Levels(Axis axis, int row) const { return &level_[axis][row * kRowBytes]; }
    const std::uint8_t* Owns(Axis axis, int row) const { return &own_[axis][row * kRowBytes]; }
    // The first and last cell of a row that a stamp changes (with a weight or a spill); first >
    // last for a row it leaves alone.
    int FirstCell(Axis axis, int row) const { return firstCell_[axis][row]; }
    int LastCell(Axis axis, int row) const { return lastCell_[axis][row]; }
    int WeightCount() const { return weightCount_; }
    std::uint8_t WeightAt(int k) const { return weights_[k]; }
    // Non-zero cells lie within rows [firstRow, lastRow] and columns [firstCol, lastCol];
    // firstRow > lastRow for an empty tip.
    int firstRow = PenTip::kSide, lastRow = -1, firstCol = PenTip::kSide, lastCol = -1;

  private:
    static constexpr int kRowBytes = 32;
    static constexpr int kLevelBytes = PenTip::kSide * kRowBytes + kRowBytes;

    std::uint16_t code_[2][PenTip::kCells];
    alignas(16) std::uint8_t level_[2][kLevelBytes] = {};
    alignas(16) std::uint8_t own_[2][kLevelBytes] = {};
    std::int8_t firstCell_[2][PenTip::kSide];
    std::int8_t lastCell_[2][PenTip::kSide];
    std::uint8_t weights_[256];
    int weightCount_ = 0;
};

// The sub-pixel fraction of a coordinate in thousandths: trunc(c × 1000) mod 1000, negative
// for a negative coordinate.
int FractionOf(float coordinate);

// The weights an anti-aliased stamp gives a cell of weight a (0 to 255) at fraction f (-999 to
// 999): the cell's own pixel gets main = a − spill, the pixel after the end of a run gets
// spill = |trunc(f' / 4)| with f' = trunc(a × f / 255) (which is f itself for a = 255).
struct StampWeights {
    int main;
    int spill;
};
constexpr StampWeights WeightsFor(int weight, int fraction) {
    const unsigned magnitude = static_cast<unsigned>(fraction < 0 ? -fraction : fraction);
    const int spill =
        static_cast<int>(DivideBy255Wide(static_cast<unsigned>(weight) * magnitude) >> 2);
    return {weight - spill, spill};
}
// a for a cell value at a density (0 to 255).
int CellWeight(int value, int density);

// Stamps with cell (9, 9) on picture point (x, y): the cell (row, col) falls on pixel
// (trunc(x − 9) + col, trunc(y − 9) + row). Pixels outside the target are skipped.
// Solid: every non-zero cell painted in `colour`.
void StampSolid(const PixelBuffer& target, const PenTip& tip, float x, float y, COLORREF colour);
// Anti-aliased with y fractional: each cell blended with its main weight, and the pixel just
// below the end of each vertical run with the run's last cell's spill.
void StampVerticalFraction(const PixelBuffer& target, const PreparedTip& tip, float x, float y,
                           COLORREF colour);
// The same with x fractional: the spill goes right of the end of each horizontal run.
void StampHorizontalFraction(const PixelBuffer& target, const PreparedTip& tip, float x, float y,
                             COLORREF colour);

// How an anti-aliased stamp blends its rows, with the same bytes every way: a loop over the
// cells, 16 bytes at a time with SSSE3, or 32 at a time with AVX2 over the part of each row the
// cells reach; the stamps above use the last the processor has.
enum class StampRows { kPlain, kSsse3, kAvx2 };
bool Available(StampRows rows);
// StampVerticalFraction (axis kVertical) or StampHorizontalFraction blending with `rows`, which
// must be available.
void StampFraction(const PixelBuffer& target, const PreparedTip& tip, float x, float y,
                   COLORREF colour, PreparedTip::Axis axis, StampRows rows);

}  // namespace dorimo
