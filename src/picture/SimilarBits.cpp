#include "picture/SimilarBits.h"

#include "picture/Avx512Words.h"

#include <algorithm>
#include <cstdlib>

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

// The bits of the first `count` pixels in whole groups of sixteen (`count` a multiple of 16).
__attribute__((target("ssse3"))) inline std::uint64_t Sixteens(const std::uint8_t* pixels,
                                                               int count,
                                                               const std::uint8_t* pattern,
                                                               int threshold) {
    std::uint64_t bits = 0;
    if (threshold == 1) {
        const __m128i bytes[3] = {_mm_load_si128(reinterpret_cast<const __m128i*>(pattern)),
                                  _mm_load_si128(reinterpret_cast<const __m128i*>(pattern + 16)),
                                  _mm_load_si128(reinterpret_cast<const __m128i*>(pattern + 32))};
        for (int x = 0; x < count; x += 16) {
            bits |= std::uint64_t{SixteenEqualBits(pixels + 3 * x, bytes)} << x;
        }
        return bits;
    }
    const __m128i seed[3] = {_mm_set1_epi8(static_cast<char>(pattern[0])),
                             _mm_set1_epi8(static_cast<char>(pattern[1])),
                             _mm_set1_epi8(static_cast<char>(pattern[2]))};
    const __m128i limit = _mm_set1_epi16(static_cast<short>(threshold));
    for (int x = 0; x < count; x += 16) {
        bits |= std::uint64_t{SixteenBits(pixels + 3 * x, seed, limit)} << x;
    }
    return bits;
}

// Which of the bytes of one 64-byte third of up to 64 pixels equal the seed's pattern, bit i
// for byte i (bytes past `count` pixels not loaded). Returned in a register: kept in memory
// between the comparisons and their combining, the masks wait on their stores.
__attribute__((target("avx512bw"))) inline std::uint64_t EqualBytes(const std::uint8_t* pixels,
                                                                    int count,
                                                                    const std::uint8_t* pattern,
                                                                    int third) {
    __m512i v;
    if (count == 64) {
        v = _mm512_loadu_si512(pixels + 64 * third);
    } else {
        const int bytes = std::clamp(3 * count - 64 * third, 0, 64);
        const __mmask64 load = bytes == 64 ? ~__mmask64{0} : (__mmask64{1} << bytes) - 1;
        v = _mm512_maskz_loadu_epi8(load, pixels + 64 * third);
    }
    return _cvtmask64_u64(_mm512_cmpeq_epi8_mask(
        v, _mm512_load_si512(reinterpret_cast<const __m512i*>(pattern + 64 * third))));
}

// Up to 64 pixels equal to the seed, at once: the 192 bytes compared with the seed's pattern
// (bytes past `count` pixels not loaded), then a pixel is equal when its byte and the two after
// it are, across the three 64-bit masks; pext gathers every third bit.
__attribute__((target("avx512bw,bmi2"))) inline std::uint64_t WholeWordEqualBits(
    const std::uint8_t* pixels, int count, const std::uint8_t* pattern) {
    const std::uint64_t e0 = EqualBytes(pixels, count, pattern, 0);
    const std::uint64_t e1 = EqualBytes(pixels, count, pattern, 1);
    const std::uint64_t e2 = EqualBytes(pixels, count, pattern, 2);
    const std::uint64_t a0 = e0 & (e0 >> 1 | e1 << 63) & (e0 >> 2 | e1 << 62);
    const std::uint64_t a1 = e1 & (e1 >> 1 | e2 << 63) & (e1 >> 2 | e2 << 62);
    const std::uint64_t a2 = e2 & (e2 >> 1) & (e2 >> 2);
    // Pixels 0–21 start at bits 0, 3, … 63 of the first mask, 22–42 at 2, 5, … 62 of the
    // second, 43–63 at 1, 4, … 61 of the third.
    const std::uint64_t bits = _pext_u64(a0, 0x9249249249249249) |
                               _pext_u64(a1, 0x4924924924924924) << 22 |
                               _pext_u64(a2, 0x2492492492492492) << 43;
    return count == 64 ? bits : bits & ((std::uint64_t{1} << count) - 1);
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
    : threshold_(std::clamp(tolerance, 1, 766)), way_(OneByOne) {
    for (int i = 0; i < 192; ++i) pattern_[i] = seed[i % 3];
    for (int v = 0; v < 256; ++v) {
        blue_[v] = static_cast<std::uint16_t>(std::abs(v - seed[0]));
        green_[v] = static_cast<std::uint16_t>(std::abs(v - seed[1]));
        red_[v] = static_cast<std::uint16_t>(std::abs(v - seed[2]));
    }
#ifdef DORIMO_SIMILAR_SSSE3
    if (threshold_ == 1 && HasAvx512Words()) {
        way_ = WholeWord;
    } else if (HasSsse3()) {
        way_ = BySixteens;
    }
#endif
}

std::uint64_t SimilarBits::OneByOne(const SimilarBits& s, const std::uint8_t* pixels, int count) {
    return s.PlainBits(pixels, 0, count);
}

#ifdef DORIMO_SIMILAR_SSSE3
__attribute__((target("ssse3"))) std::uint64_t SimilarBits::BySixteens(const SimilarBits& s,
                                                                       const std::uint8_t* pixels,
                                                                       int count) {
    const int done = count & ~15;
    return Sixteens(pixels, done, s.pattern_, s.threshold_) | s.PlainBits(pixels, done, count);
}

__attribute__((target("avx512bw,bmi2"))) std::uint64_t SimilarBits::WholeWord(
    const SimilarBits& s, const std::uint8_t* pixels, int count) {
    return WholeWordEqualBits(pixels, count, s.pattern_);
}
#endif

std::uint64_t SimilarBits::PlainBits(const std::uint8_t* pixels, int from, int count) const {
    std::uint64_t bits = 0;
    for (int x = from; x < count; ++x) bits |= std::uint64_t{Similar(pixels + 3 * x)} << x;
    return bits;
}

}  // namespace dorimo
