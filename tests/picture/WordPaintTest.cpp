#include "picture/WordPaint.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace dorimo {
namespace {

// Pixel i painted exactly when bit i is set, every other byte as it was, before and after the
// word too: whole words, single pixels everywhere (pixels 21 and 42 straddle the 64-byte thirds
// the masked way writes), runs across those edges, every other pixel, and random words.
TEST(WordPaint, PaintsExactlyThePixelsOfTheSetBits) {
    std::vector<std::uint64_t> words = {~std::uint64_t{0},        0x5555555555555555,
                                        0xAAAAAAAAAAAAAAAA,       std::uint64_t{0x7} << 20,
                                        std::uint64_t{0x7} << 41, ~std::uint64_t{0} >> 1,
                                        ~std::uint64_t{0} << 1};
    for (int i = 0; i < 64; ++i) words.push_back(std::uint64_t{1} << i);
    std::mt19937_64 random(9);
    for (int i = 0; i < 200; ++i) words.push_back(random() & random());
    const COLORREF colour = MakeColour(0x12, 0x34, 0x56);
    const WordPaint paint(colour);
    constexpr int kGuard = 70;
    for (const std::uint64_t bits : words) {
        std::vector<std::uint8_t> bytes(kGuard + 192 + kGuard);
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
        const std::vector<std::uint8_t> before = bytes;
        paint.Paint(bytes.data() + kGuard, bits);
        for (int i = 0; i < static_cast<int>(bytes.size()); ++i) {
            const int pixel = (i - kGuard) / 3;
            const bool painted = i >= kGuard && pixel < 64 && ((bits >> pixel) & 1) != 0;
            const std::uint8_t channels[3] = {BlueOf(colour), GreenOf(colour), RedOf(colour)};
            ASSERT_EQ(bytes[i], painted ? channels[(i - kGuard) % 3] : before[i])
                << "byte " << i - kGuard << " of word " << std::hex << bits;
        }
    }
}

}  // namespace
}  // namespace dorimo
