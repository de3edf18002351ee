#include "imagefiles/gif/GifRowPainting.h"

#include <emmintrin.h>

#include <cstring>

namespace dorimo {

namespace {

// Four pixels' twelve bytes: the first eight, and the four after them.
struct TwelveBytes {
    std::uint64_t low;
    std::uint32_t high;
};

inline TwelveBytes FourPixels(const std::uint8_t* indices, const PackedColours& colours) {
    const std::uint64_t a = colours.bgr[indices[0]], b = colours.bgr[indices[1]];
    const std::uint64_t c = colours.bgr[indices[2]];
    const std::uint32_t d = colours.bgr[indices[3]];
    return {a | b << 24 | c << 48, static_cast<std::uint32_t>(c >> 16) | d << 8};
}

// The pixels of a run that lie before its first 16-byte boundary: n with 3 · n + the address's
// offset a multiple of 16 (11 is 3's inverse modulo 16).
inline int PixelsBeforeBoundary(const std::uint8_t* to) {
    const auto offset = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(to) % 16);
    return static_cast<int>((16 - offset) % 16 * 11 % 16);
}

inline __m128i Words(std::uint64_t low, std::uint64_t high) {
    return _mm_set_epi64x(static_cast<std::int64_t>(high), static_cast<std::int64_t>(low));
}

}  // namespace

PackedColours PackColours(const GifColourTable& table) {
    PackedColours packed;
    for (int i = 0; i < 256; ++i) {
        const std::uint8_t* rgb = &table.rgb[std::size_t(i) * 3];
        packed.bgr[i] =
            std::uint32_t{rgb[2]} | std::uint32_t{rgb[1]} << 8 | std::uint32_t{rgb[0]} << 16;
    }
    return packed;
}

// Four pixels at a time are put together into their twelve bytes and stored as two words; the
// rest but the last as a whole word each, whose fourth byte the next pixel overwrites; the last
// as three bytes.
void PaintOpaqueRun(std::uint8_t* to, const std::uint8_t* indices, int count,
                    const PackedColours& colours) {
    int i = 0;
    for (; i + 4 < count; i += 4, to += 12) {
        const TwelveBytes bytes = FourPixels(indices + i, colours);
        std::memcpy(to, &bytes.low, 8);
        std::memcpy(to + 8, &bytes.high, 4);
    }
    for (; i + 1 < count; ++i, to += 3) std::memcpy(to, &colours.bgr[indices[i]], 4);
    const std::uint32_t last = colours.bgr[indices[count - 1]];
    to[0] = static_cast<std::uint8_t>(last);
    to[1] = static_cast<std::uint8_t>(last >> 8);
    to[2] = static_cast<std::uint8_t>(last >> 16);
}

// Sixteen pixels at a time, their 48 bytes as three non-temporal stores: the processor gathers
// them into whole cache lines and writes those to memory without reading them first, which
// storing into lines that are not in the cache would. The pixels before the first 16-byte
// boundary and after the last whole sixteen are painted as above.
void StreamOpaqueRun(std::uint8_t* to, const std::uint8_t* indices, int count,
                     const PackedColours& colours) {
    const int head = PixelsBeforeBoundary(to);
    if (count < head + 16) return PaintOpaqueRun(to, indices, count, colours);
    if (head > 0) PaintOpaqueRun(to, indices, head, colours);
    to += 3 * head;
    indices += head;
    count -= head;
    for (; count >= 16; count -= 16, indices += 16, to += 48) {
        const TwelveBytes a = FourPixels(indices, colours), b = FourPixels(indices + 4, colours);
        const TwelveBytes c = FourPixels(indices + 8, colours);
        const TwelveBytes d = FourPixels(indices + 12, colours);
        auto* const lines = reinterpret_cast<__m128i*>(to);
        _mm_stream_si128(lines, Words(a.low, a.high | b.low << 32));
        _mm_stream_si128(lines + 1, Words(b.low >> 32 | std::uint64_t{b.high} << 32, c.low));
        _mm_stream_si128(lines + 2,
                         Words(c.high | d.low << 32, d.low >> 32 | std::uint64_t{d.high} << 32));
    }
    if (count > 0) PaintOpaqueRun(to, indices, count, colours);
}

// Non-temporal stores are not ordered with other stores: the fence makes them visible before
// anything stored after it.
void FinishStreamedRuns() {
    _mm_sfence();
}

void PaintRunWithTransparency(std::uint8_t* to, const std::uint8_t* indices, int count,
                              const PackedColours& colours, int transparentIndex) {
    for (int i = 0; i < count; ++i, to += 3) {
        if (indices[i] == transparentIndex) continue;
        const std::uint32_t colour = colours.bgr[indices[i]];
        to[0] = static_cast<std::uint8_t>(colour);
        to[1] = static_cast<std::uint8_t>(colour >> 8);
        to[2] = static_cast<std::uint8_t>(colour >> 16);
    }
}

}  // namespace dorimo
