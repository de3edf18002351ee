#pragma once

#include <cstddef>
#include <cstdint>

namespace dorimo {

// A pen tip: a 19 × 19 grid of coverage bytes (0 not part of the tip, 255 full), row-major with
// row 0 at the top. Cell (9, 9) lies under the stylus point. The layout is also the on-disk one.
struct PenTip {
    static constexpr int kSide = 19;
    static constexpr int kCentre = 9;
    static constexpr int kCells = kSide * kSide;

    std::uint8_t p[kCells];
    std::uint8_t width;  // 1 + the largest Chebyshev distance of a non-zero cell from the centre
    std::uint8_t reserved[6];

    constexpr std::uint8_t At(int row, int col) const { return p[row * kSide + col]; }
    constexpr std::uint8_t& At(int row, int col) { return p[row * kSide + col]; }
};

// The 24 tips the user picks from; one current set per program.
struct pattern_set {
    static constexpr int kTipCount = 24;
    PenTip pattern[kTipCount];
};

static_assert(sizeof(PenTip) == 368);
static_assert(offsetof(PenTip, p) == 0);
static_assert(offsetof(PenTip, width) == 361);
static_assert(offsetof(PenTip, reserved) == 362);
static_assert(sizeof(pattern_set) == 8832);
static_assert(offsetof(pattern_set, pattern[1]) == 368);

// The extent of a tip by its cells: 1 for an empty or one-cell tip, at most 10.
int TipWidth(const PenTip& tip);
// Sets `width` of every tip from its cells, as the editor does before every write.
void RecomputeWidths(pattern_set& set);

// The set both programs start with.
const pattern_set& BuiltInPatternSet();
// All zero except a full centre cell and width 1 in every tip (the editor's "New").
pattern_set BlankPatternSet();

// The program's one current set, which the pen and the eraser both stamp from; it holds the
// built-in set until a pen file is loaded.
pattern_set& CurrentPatternSet();

}  // namespace dorimo
