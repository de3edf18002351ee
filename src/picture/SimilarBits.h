#pragma once

#include <cstdint>

namespace dorimo {

// Likeness to one colour as bits: a pixel is similar when it equals the colour or when
// |Δred| + |Δgreen| + |Δblue| is below the tolerance. Up to 64 pixels at a time are turned into
// one word (bit i for pixel i), so that the fill can walk its region on words instead of on
// pixels and read the picture only where the region goes. The processor's widest way that
// suits is chosen once: 64 pixels at once when only an equal colour is similar and AVX-512 is
// there, sixteen at a time with SSSE3, else one by one.
class SimilarBits {
  public:
    // `seed` is a blue-green-red pixel.
    SimilarBits(const std::uint8_t* seed, int tolerance);

    // The bits of `count` (1 to 64) blue-green-red pixels from `pixels`; the bits past them are
    // clear. No byte past the last pixel is read.
    std::uint64_t WordBits(const std::uint8_t* pixels, int count) const {
        return way_(*this, pixels, count);
    }

  private:
    bool Similar(const std::uint8_t* pixel) const {
        return blue_[pixel[0]] + green_[pixel[1]] + red_[pixel[2]] < threshold_;
    }
    std::uint64_t PlainBits(const std::uint8_t* pixels, int from, int count) const;

    // The ways, one of which is chosen for this processor and called straight from the fill.
    using Way = std::uint64_t (*)(const SimilarBits&, const std::uint8_t*, int);
    static std::uint64_t OneByOne(const SimilarBits& s, const std::uint8_t* pixels, int count);
    static std::uint64_t BySixteens(const SimilarBits& s, const std::uint8_t* pixels, int count);
    static std::uint64_t WholeWord(const SimilarBits& s, const std::uint8_t* pixels, int count);

    // The seed's bytes 64 times over, for the comparisons of whole groups of pixels.
    alignas(64) std::uint8_t pattern_[192];
    std::uint16_t blue_[256], green_[256], red_[256];
    int threshold_;
    Way way_;
};

}  // namespace dorimo
