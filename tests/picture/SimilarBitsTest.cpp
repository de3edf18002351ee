#include "picture/SimilarBits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

namespace dorimo {
namespace {

// Every pixel's bit against the sum of channel distances worked out here, for rows of every
// width up to a few groups of sixteen (the tail done one pixel at a time), colours near the
// seed's so that every sum around the threshold occurs, and tolerances from equality to all.
TEST(SimilarBits, EachBitIsThePixelsLikenessAndTheRestAreClear) {
    std::mt19937 random(17);
    const std::uint8_t seed[3] = {200, 3, 128};
    for (int tolerance : {0, 1, 2, 9, 30, 400, 762, 5000}) {
        for (int width = 1; width <= 70; ++width) {
            std::vector<std::uint8_t> row(3 * width);
            for (std::size_t i = 0; i < row.size(); ++i) {
                const int near = seed[i % 3] + static_cast<int>(random() % 13) - 6;
                row[i] = static_cast<std::uint8_t>(random() % 4 == 0 ? random() % 256
                                                                     : std::clamp(near, 0, 255));
            }
            std::vector<std::uint64_t> words((width + 63) / 64, ~std::uint64_t{0});
            SimilarBits(seed, tolerance).RowBits(row.data(), width, words.data());
            for (int x = 0; x < 64 * static_cast<int>(words.size()); ++x) {
                bool similar = false;
                if (x < width) {
                    const std::uint8_t* p = &row[3 * x];
                    const int sum = std::abs(p[0] - seed[0]) + std::abs(p[1] - seed[1]) +
                                    std::abs(p[2] - seed[2]);
                    similar = sum == 0 || sum < tolerance;
                }
                ASSERT_EQ((words[x / 64] >> (x % 64)) & 1, similar ? 1u : 0u)
                    << "x " << x << " of " << width << ", tolerance " << tolerance;
            }
        }
    }
}

}  // namespace
}  // namespace dorimo
