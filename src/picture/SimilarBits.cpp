#include "picture/SimilarBits.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#define DORIMO_SIMILAR_SSSE3 1
#endif

namespace dorimo {
namespace {

#ifdef DORIMO_SIMILAR_SSSE3
// For each channel and each 16-byte third of sixteen pixels' 48 bytes: the shuffle that moves
// that channel's bytes found in the third to their pixel's lane (others zero).
struct ChannelGathers {
    alignas(16) std::int8_t lanes[3][3][16];
};

constexpr ChannelGathers MakeChannelGathers() {
    ChannelGathers gathers{};
    for (int channel = 0; channel < 3; ++channel) {
        for (int third = 0; third < 3; ++third) {
            for (int pixel = 0; pixel < 16; ++pixel) {
                const int byte = 3 * pixel + channel - 16 * third;
                gathers.lanes[channel][third][pixel] =
                    static_cast<std::int8_t>(byte >= 0 && byte < 16 ? byte : -128);
            }
        }
    }
    return gathers;
}

constexpr ChannelGathers kChannelGathers = MakeChannelGathers();

// One bit per pixel for sixteen pixels: the channels gathered into lanes, their distances to the
// seed summed in 16 bits and compared with the threshold.
__attribute__((target("ssse3"))) inline std::uint32_t SixteenBits(const std::uint8_t* pixels,
                                                                  const __m128i seed[3],
                                                                  __m128i threshold) {
    const __m128i thirds[3] = {_mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels)),
                               _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + 16)),
                               _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + 32))};
    const __m128i zero = _mm_setzero_si128();
    __m128i low = zero, high = zero;
    for (int channel = 0; channel < 3; ++channel) {
        __m128i lanes = zero;
        for (int third = 0; third < 3; ++third) {
            const __m128i gather = _mm_load_si128(
                reinterpret_cast<const __m128i*>(kChannelGathers.lanes[channel][third]));
            lanes = _mm_or_si128(lanes, _mm_shuffle_epi8(thirds[third], gather));
        }
        const __m128i distance =
            _mm_or_si128(_mm_subs_epu8(lanes, seed[channel]), _mm_subs_epu8(seed[channel], lanes));
        low = _mm_add_epi16(low, _mm_unpacklo_epi8(distance, zero));
        high = _mm_add_epi16(high, _mm_unpackhi_epi8(distance, zero));
    }
    const __m128i similar =
        _mm_packs_epi16(_mm_cmplt_epi16(low, threshold), _mm_cmplt_epi16(high, threshold));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(similar));
}

// The same bits where only an equal colour is similar: each byte compared with the seed's, a
// pixel equal when its three bytes are, gathered as the channels are above.
__attribute__((target("ssse3"))) inline std::uint32_t SixteenEqualBits(const std::uint8_t* pixels,
                                                                       const __m128i pattern[3]) {
    const __m128i e0 =
        _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels)), pattern[0]);
    const __m128i e1 =
        _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + 16)), pattern[1]);
    const __m128i e2 =
        _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + 32)), pattern[2]);
    // Each byte and the two after it, so that a pixel's first byte tells of all three.
    const __m128i thirds[3] = {
        _mm_and_si128(e0, _mm_and_si128(_mm_alignr_epi8(e1, e0, 1), _mm_alignr_epi8(e1, e0, 2))),
        _mm_and_si128(e1, _mm_and_si128(_mm_alignr_epi8(e2, e1, 1), _mm_alignr_epi8(e2, e1, 2))),
        _mm_and_si128(e2, _mm_and_si128(_mm_srli_si128(e2, 1), _mm_srli_si128(e2, 2)))};
    __m128i equal = _mm_setzero_si128();
    for (int third = 0; third < 3; ++third) {
        const __m128i gather =
            _mm_load_si128(reinterpret_cast<const __m128i*>(kChannelGathers.lanes[0][third]));
        equal = _mm_or_si128(equal, _mm_shuffle_epi8(thirds[third], gather));
    }
    return static_cast<std::uint32_t>(_mm_movemask_epi8(equal));
}

// The row's pixels in whole groups of sixteen; returns how many were done.
__attribute__((target("ssse3"))) int SixteensOfRow(const std::uint8_t* row, int width,
                                                   const std::uint8_t* seedPixel, int threshold,
                                                   std::uint64_t* words) {
    int x = 0;
    if (threshold == 1) {
        alignas(16) std::uint8_t bytes[48];
        for (int i = 0; i < 48; ++i) bytes[i] = seedPixel[i % 3];
        const __m128i pattern[3] = {_mm_load_si128(reinterpret_cast<const __m128i*>(bytes)),
                                    _mm_load_si128(reinterpret_cast<const __m128i*>(bytes + 16)),
                                    _mm_load_si128(reinterpret_cast<const __m128i*>(bytes + 32))};
        for (; x + 16 <= width; x += 16) {
            words[x >> 6] |= std::uint64_t{SixteenEqualBits(row + 3 * x, pattern)} << (x & 63);
        }
        return x;
    }
    const __m128i seed[3] = {_mm_set1_epi8(static_cast<char>(seedPixel[0])),
                             _mm_set1_epi8(static_cast<char>(seedPixel[1])),
                             _mm_set1_epi8(static_cast<char>(seedPixel[2]))};
    const __m128i limit = _mm_set1_epi16(static_cast<short>(threshold));
    for (; x + 16 <= width; x += 16) {
        words[x >> 6] |= std::uint64_t{SixteenBits(row + 3 * x, seed, limit)} << (x & 63);
    }
    return x;
}

bool HasSsse3() {
    __builtin_cpu_init();
    static const bool ssse3 = __builtin_cpu_supports("ssse3") != 0;
    return ssse3;
}
#endif

}  // namespace

SimilarBits::SimilarBits(const std::uint8_t* seed, int tolerance)
    // Above 765 every colour is similar; the limit keeps the threshold in 16 signed bits.
    : seed_{seed[0], seed[1], seed[2]}, threshold_(std::clamp(tolerance, 1, 766)) {
    for (int v = 0; v < 256; ++v) {
        blue_[v] = static_cast<std::uint16_t>(std::abs(v - seed[0]));
        green_[v] = static_cast<std::uint16_t>(std::abs(v - seed[1]));
        red_[v] = static_cast<std::uint16_t>(std::abs(v - seed[2]));
    }
}

void SimilarBits::RowBits(const std::uint8_t* row, int width, std::uint64_t* words) const {
    std::memset(words, 0, static_cast<std::size_t>((width + 63) / 64) * sizeof *words);
    int done = 0;
#ifdef DORIMO_SIMILAR_SSSE3
    if (HasSsse3()) done = SixteensOfRow(row, width, seed_, threshold_, words);
#endif
    PlainRowBits(row, done, width, words);
}

void SimilarBits::PlainRowBits(const std::uint8_t* row, int from, int width,
                               std::uint64_t* words) const {
    for (int x = from; x < width; ++x) {
        words[x >> 6] |= std::uint64_t{Similar(row + 3 * x)} << (x & 63);
    }
}

}  // namespace dorimo
