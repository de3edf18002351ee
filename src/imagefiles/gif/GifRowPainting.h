#pragma once

#include <cstdint>

#include "imagefiles/gif/GifBlocks.h"

namespace dorimo {

// A frame's colours as the surface stores them: blue, green, red in the three low bytes of each
// entry, in memory order.
struct PackedColours {
    std::uint32_t bgr[256];
};
PackedColours PackColours(const GifColourTable& table);

// Paints `count` (at least 1) pixels of one row from their indices at `to`, touching no byte
// outside the run.
void PaintOpaqueRun(std::uint8_t* to, const std::uint8_t* indices, int count,
                    const PackedColours& colours);
// The same for a surface larger than the cache: most of the run is stored past the cache, and
// whoever paints this way ends with FinishStreamedRuns before the pixels are read elsewhere.
void StreamOpaqueRun(std::uint8_t* to, const std::uint8_t* indices, int count,
                     const PackedColours& colours);
void FinishStreamedRuns();
// Pixels of the transparent index keep what the surface held.
void PaintRunWithTransparency(std::uint8_t* to, const std::uint8_t* indices, int count,
                              const PackedColours& colours, int transparentIndex);

}  // namespace dorimo
