#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace dorimo {

// Expands an RLE8 or RLE4 pixel stream into one palette index per pixel, rows bottom-up as the
// stream stores them, RleRowLength(width, fourBit) bytes per row. A row reaches up to the padded
// length an uncompressed row would have, because encoders (ImageMagick among them) compress the
// padding too; what lies past `width` is not part of the picture. Pixels the stream skips (end
// of line, delta, an early end) are index 0. A run or delta that leaves the padded rows fails the
// expansion; a stream that ends between two codes without its end-of-bitmap mark is accepted.
bool ExpandRle(std::span<const std::uint8_t> stream, bool fourBit, std::int32_t width,
               std::int32_t height, std::vector<std::uint8_t>& indices);

std::size_t RleRowLength(std::int32_t width, bool fourBit);

}  // namespace dorimo
