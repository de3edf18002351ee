#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/PixelBuffer.h"

namespace dorimo {

// Paints in one colour the pixels of a 64-pixel word of a blue-green-red row whose bits are set
// (bit i: pixel i), touching no other byte: a whole word with plain stores, any other with
// AVX-512 masked stores where the processor has them, else run by run.
class WordPaint {
  public:
    explicit WordPaint(COLORREF colour);

    void Paint(std::uint8_t* pixels, std::uint64_t bits) const {
        // One pixel (a passage a pixel wide) is common enough to be worth its own test.
        if ((bits & (bits - 1)) == 0) {
            std::memcpy(pixels + 3 * std::countr_zero(bits), pattern_, 3);
        } else {
            paintMany_(pixels, bits, pattern_);
        }
    }

  private:
    // The colour's bytes 64 times over.
    alignas(64) std::uint8_t pattern_[192];
    // The way chosen for this processor, called straight from the fill's loop.
    void (*paintMany_)(std::uint8_t* pixels, std::uint64_t bits, const std::uint8_t* pattern);
};

}  // namespace dorimo
