#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace dorimo {

// Expands an RLE8 or RLE4 pixel stream into one palette index per pixel, rows bottom-up as the
// stream stores them, `width` bytes per row. Pixels the stream skips (end of line, delta, an
// early end) are index 0. A run or delta that leaves the picture fails the expansion; a stream
// that ends between two codes without its end-of-bitmap mark is accepted as it is.
bool ExpandRle(std::span<const std::uint8_t> stream, bool fourBit, std::int32_t width,
               std::int32_t height, std::vector<std::uint8_t>& indices);

}  // namespace dorimo
