#include "picture/QuarterTurn.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace dorimo {
namespace {

// Target pixel (x, y) for x in [x0, x1) of rows [y0, y1), one at a time. Turned right, target
// pixel (x, y) is source pixel (y, h − 1 − x): target row y reads source column y, from the
// bottom row of memory upwards. Turned left it is source pixel (w − 1 − y, x): column w − 1 − y,
// from the top row down.
void TurnPixels(const PixelBuffer& source, const PixelBuffer& target, bool right, int x0, int x1,
                int y0, int y1) {
    const std::int64_t stride = source.stride();
    const std::int64_t step = right ? stride : -stride;
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* from = right ? source.bits + std::int64_t{y} * 3 + x0 * step
                                         : source.bits + std::int64_t{source.width - 1 - y} * 3 +
                                               (source.height - 1 - std::int64_t{x0}) * stride;
        std::uint8_t* to = target.bits + target.OffsetOf(x0, y);
        for (int x = x0; x < x1; ++x, from += step, to += 3) std::memcpy(to, from, 3);
    }
}

#if defined(__x86_64__)
// In memory order (rows bottom-up) the turn is a transposition with one reversal: turned right,
// byte row r, pixel c of the target is source row c, pixel w − 1 − r; turned left, source row
// h − 1 − c, pixel r. The target is made of blocks of 16 × 16 pixels, each transposed in
// registers from 16 source rows of 48 bytes into 16 target rows of 48 bytes.
constexpr int kBlock = 16;
constexpr int kBlockBytes = 3 * kBlock;
// The blocks go in bands of target rows, along the rows: the target is written row by row, 48
// bytes at a time, and a band reads its source columns down the whole source, while the lines of
// source rows it shares with the next band are still in the cache.
constexpr int kBand = 2 * kBlock;
// Walking across rows, the processor's own prefetching finds no stream to follow: the source and
// target lines of the blocks this many blocks further along the band are asked for in advance.
constexpr int kAhead = 4;

// Asks for the cache lines of `count` bytes from `at`.
__attribute__((always_inline)) inline void Prefetch(const std::uint8_t* at, int count) {
    for (int b = 0; b < count + 63; b += 64) {
        _mm_prefetch(reinterpret_cast<const char*>(at + std::min(b, count - 1)), _MM_HINT_T0);
    }
}

// The whole blocks, by Kernel::Turn(from, fromStep, to, toStep), which reads 16 source rows of
// 16 pixels, the first at `from` and each next one `fromStep` bytes on, and writes pixel k of
// each into target row k, those lying `toStep` bytes apart from `to` on; then the pixels left at
// the edges one by one.
template <typename Kernel>
void TurnBlocks(const PixelBuffer& source, const PixelBuffer& target, bool right) {
    const std::int64_t from = source.stride(), to = target.stride();
    const int rows = target.height / kBlock * kBlock, columns = target.width / kBlock * kBlock;
    // The source row that target pixel column c comes from.
    const auto sourceRow = [&](int c) {
        return source.bits + (right ? c : source.height - 1 - std::int64_t{c}) * from;
    };
    for (int band = 0; band < rows; band += kBand) {
        const int bandRows = std::min(kBand, rows - band);
        const int firstColumn = right ? source.width - band - bandRows : band;
        for (int c = 0; c < columns; c += kBlock) {
            if (const int ahead = c + kAhead * kBlock; ahead < columns) {
                for (int k = 0; k < kBlock; ++k) {
                    Prefetch(sourceRow(ahead + k) + firstColumn * 3, bandRows * 3);
                }
                for (int r = band; r < band + bandRows; ++r) {
                    Prefetch(target.bits + r * to + ahead * 3, kBlockBytes);
                }
            }
            for (int r = band; r < band + bandRows; r += kBlock) {
                // Target rows r to r + 15: source pixels w − 1 − r down to w − 16 − r turned
                // right, r up to r + 15 turned left.
                const std::uint8_t* first =
                    sourceRow(c) + (right ? source.width - kBlock - r : r) * std::int64_t{3};
                std::uint8_t* firstTarget =
                    target.bits + (right ? r + kBlock - 1 : r) * to + c * std::int64_t{3};
                Kernel::Turn(first, right ? from : -from, firstTarget, right ? -to : to);
            }
        }
    }
    // Byte rows from `rows` on are the picture's top rows.
    TurnPixels(source, target, right, 0, target.width, 0, target.height - rows);
    TurnPixels(source, target, right, columns, target.width, target.height - rows, target.height);
}

// Four 8 × 8 transpositions of 32-bit lanes a block: eight source pixels of a row are spread as
// four a 128-bit lane and widened to four bytes each, and narrowed back after.
struct Avx2Block {
    __attribute__((target("avx2"), always_inline)) static inline void Transpose(__m256i r[8]) {
        __m256i t[8];
#pragma GCC unroll 8
        for (int i = 0; i < 8; i += 2) {
            t[i] = _mm256_unpacklo_epi32(r[i], r[i + 1]);
            t[i + 1] = _mm256_unpackhi_epi32(r[i], r[i + 1]);
        }
        // r[4q + e]: rows 4q to 4q + 3, pixel e in the low lane and e + 4 in the high one.
#pragma GCC unroll 8
        for (int i = 0; i < 8; i += 4) {
            r[i] = _mm256_unpacklo_epi64(t[i], t[i + 2]);
            r[i + 1] = _mm256_unpackhi_epi64(t[i], t[i + 2]);
            r[i + 2] = _mm256_unpacklo_epi64(t[i + 1], t[i + 3]);
            r[i + 3] = _mm256_unpackhi_epi64(t[i + 1], t[i + 3]);
        }
#pragma GCC unroll 8
        for (int e = 0; e < 4; ++e) {
            t[e] = _mm256_permute2x128_si256(r[e], r[e + 4], 0x20);
            t[e + 4] = _mm256_permute2x128_si256(r[e], r[e + 4], 0x31);
        }
#pragma GCC unroll 8
        for (int k = 0; k < 8; ++k) r[k] = t[k];
    }

    __attribute__((target("avx2"))) static void Turn(const std::uint8_t* from,
                                                     std::int64_t fromStep, std::uint8_t* to,
                                                     std::int64_t toStep) {
        // The first eight pixels of a row are read from its byte 0, the last eight from byte 16
        // (so that nothing past the block is read): 32-bit words 0–2 and 3–5, or 2–4 and 5–7.
        const __m256i spread[2] = {_mm256_setr_epi32(0, 1, 2, 0, 3, 4, 5, 0),
                                   _mm256_setr_epi32(2, 3, 4, 0, 5, 6, 7, 0)};
        const __m256i widen =
            _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 0, 1, 2, -1, 3,
                             4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
        const __m256i narrow =
            _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, 0, 1, 2, 4, 5,
                             6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
        const __m256i gather = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7);
#pragma GCC unroll 2
        for (int i = 0; i < 2; ++i) {
#pragma GCC unroll 2
            for (int j = 0; j < 2; ++j) {
                // Source rows 8i to 8i + 7, pixels 8j to 8j + 7.
                __m256i r[8];
#pragma GCC unroll 8
                for (int k = 0; k < 8; ++k) {
                    const std::uint8_t* row = from + (8 * i + k) * fromStep + 16 * j;
                    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row));
                    r[k] =
                        _mm256_shuffle_epi8(_mm256_permutevar8x32_epi32(bytes, spread[j]), widen);
                }
                Transpose(r);
#pragma GCC unroll 8
                for (int k = 0; k < 8; ++k) {
                    const __m256i out =
                        _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(r[k], narrow), gather);
                    std::uint8_t* row = to + (8 * j + k) * toStep + 24 * i;
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(row), _mm256_castsi256_si128(out));
                    _mm_storel_epi64(reinterpret_cast<__m128i*>(row + 16),
                                     _mm256_extracti128_si256(out, 1));
                }
            }
        }
    }
};

// GCC 12 takes the deliberately undefined operand inside AVX-512's unpack intrinsics for a
// variable used before it is set.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

// Byte permute indices of two registers a and b (from 64 on: b) for the 16 × 16 transposition
// below. Its first round for rows a and b: per 128-bit lane L, pixels 4L and 4L + 1 (`high`: 4L +
// 2 and 4L + 3) of a and b interleaved as a, b, a, b, each widened to four bytes.
constexpr std::array<std::uint8_t, 64> Interleave(bool high) {
    std::array<std::uint8_t, 64> index{};
    for (int d = 0; d < 16; ++d) {
        const int lane = d / 4, fromB = d % 2 ? 64 : 0;
        const int pixel = 4 * lane + (high ? 2 : 0) + d % 4 / 2;
        for (int c = 0; c < 3; ++c) index[4 * d + c] = fromB + 3 * pixel + c;
    }
    return index;
}
// Its last round: the 128-bit lanes 0 and 2 (`odd`: 1 and 3) of a, then those of b, narrowed to
// a target row's 48 bytes.
constexpr std::array<std::uint8_t, 64> Narrow(bool odd) {
    std::array<std::uint8_t, 64> index{};
    for (int q = 0; q < 16; ++q) {
        const int lane = q / 4;
        const int fromB = lane >= 2 ? 64 : 0, sourceLane = (lane % 2 ? 2 : 0) + (odd ? 1 : 0);
        for (int c = 0; c < 3; ++c) index[3 * q + c] = fromB + 16 * sourceLane + 4 * (q % 4) + c;
    }
    return index;
}
alignas(64) constexpr std::array<std::uint8_t, 64> kInterleave[2] = {Interleave(false),
                                                                     Interleave(true)};
alignas(64) constexpr std::array<std::uint8_t, 64> kNarrow[2] = {Narrow(false), Narrow(true)};

// One 16 × 16 transposition of 32-bit lanes in four rounds of shuffles of two registers: the
// first, which also widens the pixels to four bytes, and the last, which also narrows them back
// and picks the 128-bit lanes, are byte permutes; between them pixels go in pairs (64-bit lanes)
// and then in fours (128-bit lanes).
struct Avx512Block {
    __attribute__((target("avx512f,avx512bw,avx512vbmi"))) static void Turn(
        const std::uint8_t* from, std::int64_t fromStep, std::uint8_t* to, std::int64_t toStep) {
        constexpr __mmask64 kRow = (__mmask64{1} << kBlockBytes) - 1;
        const __m512i low = _mm512_load_si512(kInterleave[0].data());
        const __m512i high = _mm512_load_si512(kInterleave[1].data());
        const __m512i even = _mm512_load_si512(kNarrow[0].data());
        const __m512i odd = _mm512_load_si512(kNarrow[1].data());
        __m512i a[16], b[16];
#pragma GCC unroll 16
        for (int i = 0; i < 16; ++i) a[i] = _mm512_maskz_loadu_epi8(kRow, from + i * fromStep);
#pragma GCC unroll 16
        for (int i = 0; i < 16; i += 2) {
            b[i] = _mm512_permutex2var_epi8(a[i], low, a[i + 1]);
            b[i + 1] = _mm512_permutex2var_epi8(a[i], high, a[i + 1]);
        }
        // a[4q + e], lane L: pixel 4L + e of rows 4q to 4q + 3.
#pragma GCC unroll 16
        for (int i = 0; i < 16; i += 4) {
            a[i] = _mm512_unpacklo_epi64(b[i], b[i + 2]);
            a[i + 1] = _mm512_unpackhi_epi64(b[i], b[i + 2]);
            a[i + 2] = _mm512_unpacklo_epi64(b[i + 1], b[i + 3]);
            a[i + 3] = _mm512_unpackhi_epi64(b[i + 1], b[i + 3]);
        }
#pragma GCC unroll 8
        for (int i = 0; i < 8; ++i) {
            const int k = i / 4 * 8 + i % 4;
            b[k] = _mm512_shuffle_i32x4(a[k], a[k + 4], 0x88);
            b[k + 4] = _mm512_shuffle_i32x4(a[k], a[k + 4], 0xDD);
        }
#pragma GCC unroll 8
        for (int k = 0; k < 8; ++k) {
            _mm512_mask_storeu_epi8(to + k * toStep, kRow,
                                    _mm512_permutex2var_epi8(b[k], even, b[k + 8]));
            _mm512_mask_storeu_epi8(to + (k + 8) * toStep, kRow,
                                    _mm512_permutex2var_epi8(b[k], odd, b[k + 8]));
        }
    }
};

// The kernels are inlined into their band walks, each built for its instruction set.
__attribute__((target("avx2"), flatten)) void TurnAvx2Blocks(const PixelBuffer& source,
                                                             const PixelBuffer& target,
                                                             bool right) {
    TurnBlocks<Avx2Block>(source, target, right);
}
__attribute__((target("avx512f,avx512bw,avx512vbmi"), flatten)) void TurnAvx512Blocks(
    const PixelBuffer& source, const PixelBuffer& target, bool right) {
    TurnBlocks<Avx512Block>(source, target, right);
}
#pragma GCC diagnostic pop
#endif

}  // namespace

bool ProcessorHas(QuarterTurnWay way) {
    switch (way) {
        case QuarterTurnWay::Pixels:
            return true;
#if defined(__x86_64__)
        case QuarterTurnWay::Avx2Blocks:
            return __builtin_cpu_supports("avx2");
        case QuarterTurnWay::Avx512Blocks:
            return __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi");
#else
        case QuarterTurnWay::Avx2Blocks:
        case QuarterTurnWay::Avx512Blocks:
            return false;
#endif
    }
    return false;
}

QuarterTurnWay FastestQuarterTurn() {
    static const QuarterTurnWay fastest =
        ProcessorHas(QuarterTurnWay::Avx512Blocks) ? QuarterTurnWay::Avx512Blocks
        : ProcessorHas(QuarterTurnWay::Avx2Blocks) ? QuarterTurnWay::Avx2Blocks
                                                   : QuarterTurnWay::Pixels;
    return fastest;
}

void TurnQuarterBy(QuarterTurnWay way, const PixelBuffer& source, const PixelBuffer& target,
                   bool right) {
    switch (way) {
#if defined(__x86_64__)
        case QuarterTurnWay::Avx2Blocks:
            return TurnAvx2Blocks(source, target, right);
        case QuarterTurnWay::Avx512Blocks:
            return TurnAvx512Blocks(source, target, right);
#endif
        default:
            return TurnPixels(source, target, right, 0, target.width, 0, target.height);
    }
}

}  // namespace dorimo
