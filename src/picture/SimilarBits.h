#pragma once

#include <cstdint>

namespace dorimo {

// Likeness to one colour as bits: a pixel is similar when it equals the colour or when
// |Δred| + |Δgreen| + |Δblue| is below the tolerance. Rows are turned into one bit per pixel
// (bit x % 64 of word x / 64), sixteen pixels at a time where the processor allows it, so the
// fill can walk its region on words instead of on pixels.
class SimilarBits {
  public:
    // `seed` is a blue-green-red pixel.
    SimilarBits(const std::uint8_t* seed, int tolerance);

    // Sets the bits of `width` pixels of a blue-green-red row into (width + 63) / 64 words; the
    // bits past the last pixel are clear.
    void RowBits(const std::uint8_t* row, int width, std::uint64_t* words) const;

  private:
    bool Similar(const std::uint8_t* pixel) const {
        return blue_[pixel[0]] + green_[pixel[1]] + red_[pixel[2]] < threshold_;
    }
    void PlainRowBits(const std::uint8_t* row, int from, int width, std::uint64_t* words) const;

    std::uint8_t seed_[3];
    std::uint16_t blue_[256], green_[256], red_[256];
    int threshold_;
};

}  // namespace dorimo
