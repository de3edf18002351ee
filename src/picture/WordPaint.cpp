#include "picture/WordPaint.h"

#include "picture/Avx512Words.h"

#if defined(__x86_64__)
#include <immintrin.h>
#define DORIMO_WORD_PAINT_AVX512 1
#endif

namespace dorimo {
namespace {

#ifdef DORIMO_WORD_PAINT_AVX512
// A whole word in three plain stores; any other with each pixel's bit spread to its three bytes
// (pdep puts pixel i at bit 3i) and the bytes written through the three 64-byte masks. (Reading
// the word and writing back a blend instead was slower in the fill.)
__attribute__((target("avx512bw,bmi2"))) void MaskedPaint(std::uint8_t* pixels, std::uint64_t bits,
                                                          const std::uint8_t* pattern) {
    // Pixels 0–21 start at bits 0, 3, … 63 of the first 64 bytes, 22–42 at 2, 5, … 62 of the
    // second, 43–63 at 1, 4, … 61 of the third; pixel 21 runs two bytes and pixel 42 one byte
    // into the next.
    if (bits == ~std::uint64_t{0}) {
        for (int third = 0; third < 3; ++third) {
            _mm512_storeu_si512(pixels + 64 * third, _mm512_load_si512(pattern + 64 * third));
        }
        return;
    }
    const std::uint64_t b0 = _pdep_u64(bits, 0x9249249249249249);
    const std::uint64_t b1 = _pdep_u64(bits >> 22, 0x4924924924924924);
    const std::uint64_t b2 = _pdep_u64(bits >> 43, 0x2492492492492492);
    const std::uint64_t masks[3] = {b0 | b0 << 1 | b0 << 2, b1 | b1 << 1 | b1 << 2 | (b0 >> 63) * 3,
                                    b2 | b2 << 1 | b2 << 2 | b1 >> 62};
    for (int third = 0; third < 3; ++third) {
        if (masks[third] == 0) continue;
        _mm512_mask_storeu_epi8(
            pixels + 64 * third, masks[third],
            _mm512_load_si512(reinterpret_cast<const __m512i*>(pattern + 64 * third)));
    }
}

#endif

void PaintRuns(std::uint8_t* pixels, std::uint64_t bits, const std::uint8_t* pattern) {
    if (bits == ~std::uint64_t{0}) {
        std::memcpy(pixels, pattern, 192);
        return;
    }
    while (bits != 0) {
        const int start = std::countr_zero(bits);
        const int length = std::countr_one(bits >> start);
        std::memcpy(pixels + 3 * start, pattern, 3 * static_cast<std::size_t>(length));
        if (start + length == 64) return;
        bits &= ~std::uint64_t{0} << (start + length);
    }
}

}  // namespace

WordPaint::WordPaint(COLORREF colour) : paintMany_(PaintRuns) {
    for (int i = 0; i < 192; i += 3) {
        pattern_[i] = BlueOf(colour);
        pattern_[i + 1] = GreenOf(colour);
        pattern_[i + 2] = RedOf(colour);
    }
#ifdef DORIMO_WORD_PAINT_AVX512
    if (HasAvx512Words()) paintMany_ = MaskedPaint;
#endif
}

}  // namespace dorimo
