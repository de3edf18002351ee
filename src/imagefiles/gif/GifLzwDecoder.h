#pragma once

#include <cstddef>
#include <cstdint>

namespace dorimo {

// Both buffers handed to the decoder must have this many bytes to spare behind their ends: the
// decoder loads and stores whole words there so that no byte needs a bounds test of its own.
constexpr std::size_t kGifLzwPadding = 16;

// Decodes a GIF LZW stream (codes packed least significant bit first) into at most `count`
// indices (and never more than 2^32 - 1, beyond any GIF frame) and returns how many it produced. A
// damaged stream never fails: a code the table does not hold yet draws nothing, a full table stops
// growing until a clear code (the deferred clear), and output past `count` is dropped. Code sizes
// outside 1 to 11 decode nothing.
std::size_t DecodeGifLzw(const std::uint8_t* data, std::size_t size, int minCodeSize,
                         std::uint8_t* out, std::size_t count);

}  // namespace dorimo
