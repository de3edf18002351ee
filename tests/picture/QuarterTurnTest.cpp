// Each way of making a quarter turn against a plain reference, pixel by pixel, both ways round,
// over sizes around the edges of its blocks (16 pixels), of its bands (32 target rows) and of how
// far ahead it asks for lines (four blocks): every pixel lands where it should and nothing
// outside the target's pixels is written.

#include "picture/QuarterTurn.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "picture/Raster.h"

namespace dorimo {
namespace {

const char* NameOf(QuarterTurnWay way) {
    switch (way) {
        case QuarterTurnWay::Pixels:
            return "Pixels";
        case QuarterTurnWay::Avx2Blocks:
            return "Avx2Blocks";
        case QuarterTurnWay::Avx512Blocks:
            return "Avx512Blocks";
    }
    return "Unknown";
}

}  // namespace

// The way by its name in the tests' names and messages.
void PrintTo(QuarterTurnWay way, std::ostream* out) {
    *out << NameOf(way);
}

namespace {

// A buffer of its own bytes, with `guard` bytes before and after it: none for a source, so that
// the address sanitizer sees any read past it.
class GuardedBuffer {
  public:
    static constexpr std::uint8_t kUnwritten = 0xA5;

    GuardedBuffer(int width, int height, int guard) : guard_(guard) {
        view_.width = width;
        view_.height = height;
        view_.byteSize = StrideFor(width) * height;
        bytes_.assign(view_.byteSize + 2 * guard, kUnwritten);
        view_.bits = bytes_.data() + guard;
    }
    const PixelBuffer& View() const { return view_; }
    // Whether the guards and the bytes padding the rows are as they were made.
    bool OnlyPixelsWritten() const {
        const int row = 3 * view_.width;
        for (int i = 0; i < static_cast<int>(bytes_.size()); ++i) {
            const int inside = i - guard_;
            const bool pixel =
                inside >= 0 && inside < view_.byteSize && inside % view_.stride() < row;
            if (!pixel && bytes_[i] != kUnwritten) return false;
        }
        return true;
    }

  private:
    std::vector<std::uint8_t> bytes_;
    PixelBuffer view_;
    int guard_;
};

// The first pixel of `target` that is not `source` turned, as "x, y", or "".
std::string FirstWrongPixel(const PixelBuffer& source, const PixelBuffer& target, bool right) {
    for (int y = 0; y < target.height; ++y) {
        for (int x = 0; x < target.width; ++x) {
            const COLORREF expected = right ? ReadPixel(source, y, source.height - 1 - x)
                                            : ReadPixel(source, source.width - 1 - y, x);
            if (ReadPixel(target, x, y) != expected) {
                return std::to_string(x) + ", " + std::to_string(y);
            }
        }
    }
    return "";
}

struct Size {
    int width, height;
};
// Single pixels, rows and columns; less than a block, one, and one more either way; a band and
// around it; odd widths (rows padded); source heights past the reach of the lines asked for
// ahead, and around whole multiples of it.
const Size kSizes[] = {{1, 1},    {1, 50},   {50, 1},   {2, 3},    {15, 15},  {16, 16},
                       {17, 16},  {16, 17},  {17, 17},  {31, 33},  {32, 32},  {33, 31},
                       {47, 49},  {48, 48},  {64, 64},  {65, 79},  {80, 80},  {81, 97},
                       {96, 144}, {97, 145}, {113, 67}, {203, 81}, {100, 301}};

class QuarterTurnWays : public ::testing::TestWithParam<QuarterTurnWay> {};

TEST_P(QuarterTurnWays, PutEveryPixelInItsPlaceAndWriteNothingElse) {
    if (!ProcessorHas(GetParam())) GTEST_SKIP() << "the processor cannot go this way";
    std::mt19937 random(7);
    for (const Size& size : kSizes) {
        GuardedBuffer source(size.width, size.height, 0);
        for (int y = 0; y < size.height; ++y) {
            for (int x = 0; x < size.width; ++x) {
                WritePixel(source.View(), x, y, random() & 0xFFFFFF);
            }
        }
        for (const bool right : {true, false}) {
            GuardedBuffer target(size.height, size.width, 64);
            TurnQuarterBy(GetParam(), source.View(), target.View(), right);
            EXPECT_EQ(FirstWrongPixel(source.View(), target.View(), right), "")
                << size.width << " × " << size.height << (right ? " right" : " left");
            EXPECT_TRUE(target.OnlyPixelsWritten())
                << size.width << " × " << size.height << (right ? " right" : " left");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, QuarterTurnWays,
                         ::testing::Values(QuarterTurnWay::Pixels, QuarterTurnWay::Avx2Blocks,
                                           QuarterTurnWay::Avx512Blocks),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

// The fastest way is one the processor has, and a processor of x86-64 has one of blocks: what
// the canvas turns with is not left pixel by pixel by a wrong check.
TEST(QuarterTurnWays, TheFastestIsOneTheProcessorHas) {
    EXPECT_TRUE(ProcessorHas(FastestQuarterTurn()));
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx2")) {
        EXPECT_NE(FastestQuarterTurn(), QuarterTurnWay::Pixels);
    }
#endif
}

}  // namespace
}  // namespace dorimo
