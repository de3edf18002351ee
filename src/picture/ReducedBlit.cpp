// The canvas below 1:1: each screen pixel the mean of the block of picture pixels it stands for.
// The blocks' rows are summed first, each source byte once into a row of 16-bit sums, and the
// sums of a row are then taken across the blocks' columns; a division by the pixel count becomes
// a multiplication that is exact for every sum the blocks can have.

#include <algorithm>
#include <cstring>
#include <vector>

#include "picture/Raster.h"
#include "picture/RowWalk.h"

#if defined(__x86_64__)
#include <immintrin.h>
#define DORIMO_REDUCED_X86 1
#endif

namespace dorimo {

using rowwalk::Run;
using rowwalk::Wide;

namespace {

// The blocks (destination pixels) in [0, count) whose source pixels [start + i × r, start +
// (i + 1) × r) meet [first, last).
Run BlocksMeeting(Wide start, std::int64_t r, std::int64_t first, std::int64_t last,
                  std::int64_t count) {
    return rowwalk::MakeRun(rowwalk::FloorDiv(first - start, r),
                            rowwalk::FloorDiv(last - start + r - 1, r), count);
}

// (sum + n / 2) / n for every sum up to 255 × 32 × 32 and n up to 32 × 32: the multiplier is
// 2^32 / n rounded up, whose error of less than n times a sum below 2^19 stays under 2^32.
struct RoundedDivision {
    std::uint64_t multiplier;
    std::uint32_t half;
    explicit RoundedDivision(std::uint32_t n)
        : multiplier(((std::uint64_t{1} << 32) + n - 1) / n), half(n / 2) {}
    std::uint8_t operator()(std::uint32_t sum) const {
        return static_cast<std::uint8_t>(((sum + half) * multiplier) >> 32);
    }
};

// Sums byte i of `rowCount` source rows into sums[i] for i from `from` to `bytes`: the block's
// rows summed before each store, so each sum is written once.
void SumRowsFrom(std::int64_t from, std::uint16_t* sums, const std::uint8_t* const* rows,
                 std::int64_t rowCount, std::int64_t bytes) {
    for (std::int64_t i = from; i < bytes; ++i) {
        std::uint16_t sum = 0;
        for (std::int64_t k = 0; k < rowCount; ++k) {
            sum = static_cast<std::uint16_t>(sum + rows[k][i]);
        }
        sums[i] = sum;
    }
}

#ifdef DORIMO_REDUCED_X86
// Sixteen bytes at a time, widened as they are loaded.
__attribute__((target("avx2"))) void SumRowsAvx2(std::uint16_t* sums,
                                                 const std::uint8_t* const* rows,
                                                 std::int64_t rowCount, std::int64_t bytes) {
    std::int64_t i = 0;
    for (; i + 16 <= bytes; i += 16) {
        __m256i sum = _mm256_setzero_si256();
        for (std::int64_t k = 0; k < rowCount; ++k) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k] + i));
            sum = _mm256_add_epi16(sum, _mm256_cvtepu8_epi16(v));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums + i), sum);
    }
    SumRowsFrom(i, sums, rows, rowCount, bytes);
}

void SumRowsSse2(std::uint16_t* sums, const std::uint8_t* const* rows, std::int64_t rowCount,
                 std::int64_t bytes) {
    const __m128i zero = _mm_setzero_si128();
    std::int64_t i = 0;
    for (; i + 16 <= bytes; i += 16) {
        __m128i low = zero, high = zero;
        for (std::int64_t k = 0; k < rowCount; ++k) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k] + i));
            low = _mm_add_epi16(low, _mm_unpacklo_epi8(v, zero));
            high = _mm_add_epi16(high, _mm_unpackhi_epi8(v, zero));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + i), low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + i + 8), high);
    }
    SumRowsFrom(i, sums, rows, rowCount, bytes);
}
#endif

using RowSummer = void (*)(std::uint16_t*, const std::uint8_t* const*, std::int64_t, std::int64_t);

RowSummer ChooseRowSummer() {
#ifdef DORIMO_REDUCED_X86
    return __builtin_cpu_supports("avx2") ? SumRowsAvx2 : SumRowsSse2;
#else
    return [](std::uint16_t* sums, const std::uint8_t* const* rows, std::int64_t rowCount,
              std::int64_t bytes) { SumRowsFrom(0, sums, rows, rowCount, bytes); };
#endif
}

struct ChannelSums {
    std::uint32_t blue, green, red;
};

// The three channels' sums of `pixels` pixels of a row of sums, from `sums` on.
ChannelSums SumPixels(const std::uint16_t* sums, std::int64_t pixels) {
    ChannelSums total{0, 0, 0};
    for (std::int64_t k = 0; k < pixels; ++k, sums += 3) {
        total.blue += sums[0];
        total.green += sums[1];
        total.red += sums[2];
    }
    return total;
}

// The same for a whole block of R pixels, R up to 16, so that a channel's sum fits 16 bits and
// the channels are summed side by side: in one 64-bit word per pixel (its fourth lane, the next
// pixel's blue, dropped), or two pixels to a vector of eight lanes. The row of sums has spare
// elements at its end for the last pixel's loads.
template <int R>
ChannelSums SumBlock(const std::uint16_t* sums) {
    static_assert(R <= 16);
    std::uint64_t lanes = 0;
    int k = 0;
#ifdef DORIMO_REDUCED_X86
    __m128i pairs = _mm_setzero_si128();
    for (; k + 2 <= R; k += 2) {
        pairs =
            _mm_add_epi16(pairs, _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + 3 * k)));
    }
    pairs = _mm_add_epi16(pairs, _mm_srli_si128(pairs, 6));
    lanes = static_cast<std::uint64_t>(_mm_cvtsi128_si64(pairs));
#endif
    for (; k < R; ++k) {
        std::uint64_t word;
        std::memcpy(&word, sums + 3 * k, sizeof word);
        lanes += word;
    }
    return {static_cast<std::uint32_t>(lanes & 0xFFFF),
            static_cast<std::uint32_t>((lanes >> 16) & 0xFFFF),
            static_cast<std::uint32_t>((lanes >> 32) & 0xFFFF)};
}
constexpr std::int64_t kSpareSums = 8;

// One destination row: the mean of each block from the row of sums of `blockRows` source rows
// (source columns `firstColumn` to `endColumn`). R is the reduction when its whole blocks are
// summed side by side, else 0; the whole blocks of a row of whole ones then run in a loop of
// their own, the division by R × R known to the compiler.
template <int R>
void WriteMeans(std::uint8_t* out, const std::uint16_t* sums, std::int64_t firstColumn,
                std::int64_t endColumn, Run blocks, std::int64_t sx, std::int64_t r,
                std::int64_t blockRows) {
    const RoundedDivision wholeBlock(static_cast<std::uint32_t>(r * r));
    const auto mean = [&](std::int64_t i, std::uint8_t* pixel) {
        const std::int64_t left = std::max(firstColumn, sx + i * r);
        const std::int64_t right = std::min(endColumn, sx + (i + 1) * r);
        const ChannelSums sum = SumPixels(sums + 3 * (left - firstColumn), right - left);
        const std::int64_t count = (right - left) * blockRows;
        const RoundedDivision divide =
            count == r * r ? wholeBlock : RoundedDivision(static_cast<std::uint32_t>(count));
        pixel[0] = divide(sum.blue);
        pixel[1] = divide(sum.green);
        pixel[2] = divide(sum.red);
    };
    std::int64_t i = blocks.first;
    if constexpr (R > 0) {
        if (blockRows == R) {
            const std::int64_t wholeFirst = std::max<std::int64_t>(
                i, static_cast<std::int64_t>(rowwalk::FloorDiv(firstColumn - sx + R - 1, R)));
            const std::int64_t wholeLast = std::min<std::int64_t>(
                blocks.last, static_cast<std::int64_t>(rowwalk::FloorDiv(endColumn - sx, R)));
            for (; i < wholeFirst; ++i, out += 3) mean(i, out);
            constexpr std::uint32_t n = R * R;
            const std::uint16_t* block = sums + 3 * (sx + i * R - firstColumn);
            for (; i < wholeLast; ++i, out += 3, block += 3 * R) {
                const ChannelSums sum = SumBlock<R>(block);
                out[0] = static_cast<std::uint8_t>((sum.blue + n / 2) / n);
                out[1] = static_cast<std::uint8_t>((sum.green + n / 2) / n);
                out[2] = static_cast<std::uint8_t>((sum.red + n / 2) / n);
            }
        }
    }
    for (; i < blocks.last; ++i, out += 3) mean(i, out);
}

using RowOfMeans = void (*)(std::uint8_t*, const std::uint16_t*, std::int64_t, std::int64_t, Run,
                            std::int64_t, std::int64_t, std::int64_t);

RowOfMeans MeansFor(int r) {
    switch (r) {
        case 2:
            return WriteMeans<2>;
        case 3:
            return WriteMeans<3>;
        case 4:
            return WriteMeans<4>;
        case 6:
            return WriteMeans<6>;
        case 8:
            return WriteMeans<8>;
        case 12:
            return WriteMeans<12>;
        case 16:
            return WriteMeans<16>;
        default:
            return WriteMeans<0>;
    }
}

}  // namespace

void BlitReduced(const PixelBuffer& dest, int x, int y, int w, int h, const PixelBuffer& source,
                 int sx, int sy, int reduction) {
    if (!rowwalk::Usable(dest) || !rowwalk::Usable(source) || w <= 0 || h <= 0 || reduction < 2 ||
        reduction > kMaxReduction) {
        return;
    }
    const std::int64_t r = reduction;
    const std::int64_t firstWholeRow = rowwalk::FirstWholeRow(source);
    const Run columns = rowwalk::Intersect(rowwalk::Inside(x, w, dest.width),
                                           BlocksMeeting(sx, r, 0, source.width, w));
    const Run rows = rowwalk::Intersect(rowwalk::RowsInside(dest, y, h),
                                        BlocksMeeting(sy, r, firstWholeRow, source.height, h));
    if (columns.empty() || rows.empty()) return;

    // The source columns the drawn blocks cover, clipped to the source.
    const std::int64_t firstColumn = std::max<std::int64_t>(0, sx + columns.first * r);
    const std::int64_t endColumn = std::min<std::int64_t>(source.width, sx + columns.last * r);
    const std::int64_t sumBytes = 3 * (endColumn - firstColumn);
    std::vector<std::uint16_t> sums(static_cast<std::size_t>(sumBytes + kSpareSums));
    const std::uint8_t* blockRows[kMaxReduction];
    static const RowSummer sumRows = ChooseRowSummer();
    const RowOfMeans writeMeans = MeansFor(reduction);
    for (std::int64_t j = rows.first; j < rows.last; ++j) {
        const std::int64_t top = std::max(firstWholeRow, sy + j * r);
        const std::int64_t bottom = std::min<std::int64_t>(source.height, sy + (j + 1) * r);
        for (std::int64_t row = top; row < bottom; ++row) {
            blockRows[row - top] = source.bits + rowwalk::Offset(source, firstColumn, row);
        }
        sumRows(sums.data(), blockRows, bottom - top, sumBytes);
        writeMeans(dest.bits + rowwalk::Offset(dest, x + columns.first, y + j), sums.data(),
                   firstColumn, endColumn, columns, sx, r, bottom - top);
    }
}

}  // namespace dorimo
