#include "picture/SimilarBits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

namespace dorimo {
namespace {

// The likeness the bits must show: the sum of channel distances worked out here.
bool Similar(const std::uint8_t* p, const std::uint8_t* seed, int tolerance) {
    const int sum = std::abs(p[0] - seed[0]) + std::abs(p[1] - seed[1]) + std::abs(p[2] - seed[2]);
    return sum == 0 || sum < tolerance;
}

// Every pixel's bit for words of every count from 1 to 64 (whole groups of sixteen and a tail
// one by one; all 64 at once), colours near the seed's so that every sum around the threshold
// occurs, and tolerances from equality to all. Each word ends where its buffer does, so a read
// past the last pixel shows under the address sanitizer.
TEST(SimilarBits, EachBitIsThePixelsLikenessAndTheRestAreClear) {
    std::mt19937 random(17);
    const std::uint8_t seed[3] = {200, 3, 128};
    for (int tolerance : {0, 1, 2, 9, 30, 400, 762, 5000}) {
        for (int count = 1; count <= 64; ++count) {
            std::vector<std::uint8_t> pixels(3 * count);
            for (std::size_t i = 0; i < pixels.size(); ++i) {
                const int near = seed[i % 3] + static_cast<int>(random() % 13) - 6;
                pixels[i] = static_cast<std::uint8_t>(random() % 4 == 0 ? random() % 256
                                                                        : std::clamp(near, 0, 255));
            }
            const std::uint64_t bits = SimilarBits(seed, tolerance).WordBits(pixels.data(), count);
            for (int x = 0; x < 64; ++x) {
                const bool similar = x < count && Similar(&pixels[3 * x], seed, tolerance);
                ASSERT_EQ((bits >> x) & 1, similar ? 1u : 0u)
                    << "x " << x << " of " << count << ", tolerance " << tolerance;
            }
        }
    }
}

// Where only an equal colour is similar, a pixel is equal only when all three of its bytes are:
// pixels equal to the seed but for one byte, at every place in the word (the bytes of pixels 21
// and 42 straddle the 64-byte thirds the widest way compares), and a seed of zeros, which the
// bytes past a short word must not match.
TEST(SimilarBits, AnEqualPixelNeedsAllThreeBytesEqual) {
    std::mt19937 random(5);
    for (const std::uint8_t seed0 : {std::uint8_t{0}, std::uint8_t{77}}) {
        const std::uint8_t seed[3] = {seed0, static_cast<std::uint8_t>(seed0 / 2), 0};
        for (int count : {1, 21, 22, 42, 43, 63, 64}) {
            for (int round = 0; round < 200; ++round) {
                std::vector<std::uint8_t> pixels(3 * count);
                for (int x = 0; x < count; ++x) {
                    for (int c = 0; c < 3; ++c) pixels[3 * x + c] = seed[c];
                    // Most pixels equal; the others differ in one byte, by one.
                    if (random() % 3 == 0) pixels[3 * x + random() % 3] ^= 1;
                }
                const std::uint64_t bits = SimilarBits(seed, 0).WordBits(pixels.data(), count);
                for (int x = 0; x < 64; ++x) {
                    const bool similar = x < count && Similar(&pixels[3 * x], seed, 0);
                    ASSERT_EQ((bits >> x) & 1, similar ? 1u : 0u) << "x " << x << " of " << count;
                }
            }
        }
    }
}

}  // namespace
}  // namespace dorimo
