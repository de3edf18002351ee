#pragma once

#include <cstdint>
#include <vector>

#include "platform/PixelBuffer.h"

namespace dorimo {

// One row piece of a filled region: pixels x0 to x1 − 1 of row y (top-down).
struct FillSpan {
    std::int32_t y = 0;
    std::int32_t x0 = 0;
    std::int32_t x1 = 0;
    friend bool operator==(const FillSpan&, const FillSpan&) = default;
};

enum class FillOutcome { Filled, SeedOutside, OutOfMemory };

// Highest tolerance of the fill slider: three channels of 254.
inline constexpr int kMaxFillTolerance = 762;

// Finds the 4-connected region around (seedX, seedY) of pixels similar to the seed's colour:
// equal to it, or with |Δred| + |Δgreen| + |Δblue| below `tolerance`. Similarity is always
// measured against the seed, never against a neighbour. The region is reported as spans, each
// pixel once, in the order the walk finds them: neither rows nor spans come sorted. A scanline
// walk over one bit per pixel visits each pixel a bounded number of times, so the cost is linear
// in the region's size. The picture is not changed.
FillOutcome FloodFillSpans(const PixelBuffer& picture, int seedX, int seedY, int tolerance,
                           std::vector<FillSpan>& spans);

// Paints the same region in `colour`, and sets `painted` (when given) to the smallest rectangle
// holding every pixel painted, empty when none was. Out of memory, part of the region may already
// be painted, and `painted` holds that part.
FillOutcome FloodFill(const PixelBuffer& picture, int seedX, int seedY, int tolerance,
                      COLORREF colour, Rect* painted = nullptr);

}  // namespace dorimo
