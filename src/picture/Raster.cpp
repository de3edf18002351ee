/*
 * Edits and combines pixels of 24-bit buffers in place, keeping no state between calls. The
 * rectangle routines hand a small operation to the walkers of RowWalk.h, which clip and pass back
 * runs of bytes or rows of pixels, so the loops here test no bounds. Operations that treat the
 * three channels alike run over byte spans; those that tell blue, green and red apart step through
 * whole pixels. Routines with a source buffer pick their operation once per call, before the byte
 * loop starts. Single-pixel access goes through PixelOffset instead, whose -1 means there is
 * nothing to read or write.
 */
#include "picture/Raster.h"

#include <algorithm>
#include <cstring>

#include "picture/Blend.h"
#include "picture/RowWalk.h"

namespace dorimo {

using rowwalk::ForEachByteSpan;
using rowwalk::ForEachByteSpanPair;
using rowwalk::ForEachRow;

namespace {

// The byte offset of pixel (x, y) of the picture when all of it lies in the bits, else -1.
std::int64_t PixelOffset(const PixelBuffer& b, int x, int y) {
    // The coordinates are tested before the offset is worked out, since x equal to the width would
    // otherwise give an offset in the row's padding or in another row.
    if (!rowwalk::Usable(b) || x < 0 || x >= b.width || y < 0 || y >= b.height) return -1;
    const std::int64_t offset = rowwalk::Offset(b, x, y);
    // All three bytes must fit, not just the first: the bits may be shorter than width and height
    // suggest.
    return offset + 3 <= b.byteSize ? offset : -1;
}

// Byte loops in functions of their own, hot and not inlined: inside the clipping code around them
// the compiler takes them for cold paths and does not vectorise them.
template <class ByteOp>
[[gnu::hot, gnu::noinline]] void TransformSpan(std::uint8_t* bytes, std::int64_t count, ByteOp op) {
    for (std::int64_t i = 0; i < count; ++i) bytes[i] = op(bytes[i]);
}

// `op` gets the destination byte first and the source byte second; Subtract and DarkenBy depend on
// that order.
template <class ByteOp>
[[gnu::hot, gnu::noinline]] void CombineSpan(std::uint8_t* d, const std::uint8_t* s,
                                             std::int64_t count, ByteOp op) {
    for (std::int64_t i = 0; i < count; ++i) d[i] = op(d[i], s[i]);
}

template <class ByteOp>
void EachByte(const PixelBuffer& b, int x, int y, int w, int h, ByteOp op) {
    ForEachByteSpan(b, x, y, w, h, [&](std::uint8_t* bytes, std::int64_t count) {
        TransformSpan(bytes, count, op);
    });
}

// One value goes to all three channels, so this can only paint greys.
void FillBytes(const PixelBuffer& b, int x, int y, int w, int h, std::uint8_t value) {
    ForEachByteSpan(b, x, y, w, h, [&](std::uint8_t* bytes, std::int64_t count) {
        std::memset(bytes, value, static_cast<std::size_t>(count));
    });
}

template <class ByteOp>
void CombineBytes(const PixelBuffer& dest, int x, int y, int w, int h, const PixelBuffer& source,
                  int sx, int sy, ByteOp op) {
    ForEachByteSpanPair(dest, x, y, w, h, source, sx, sy,
                        [&](std::uint8_t* d, const std::uint8_t* s, std::int64_t count) {
                            CombineSpan(d, s, count, op);
                        });
}

}  // namespace

// Halving first keeps the sum inside a byte: 0 becomes 127 and 255 becomes 127 + 127 = 254, so
// pure white loses one step.
void LightenRect(const PixelBuffer& b, int x, int y, int w, int h) {
    EachByte(b, x, y, w, h, [](std::uint8_t c) { return std::uint8_t(c / 2 + 127); });
}

// The channels get different offsets, so this needs whole pixels. No sum can overflow: from 255,
// blue ends at 127 + 80 = 207, green at 150 and red at 139.
void TintRect(const PixelBuffer& b, int x, int y, int w, int h) {
    ForEachRow(b, x, y, w, h, [](std::uint8_t* row, std::int64_t pixels) {
        for (std::int64_t i = 0; i < pixels; ++i, row += 3) {
            row[0] = std::uint8_t(row[0] / 2 + 80);
            row[1] = std::uint8_t(row[1] / 2 + 23);
            row[2] = std::uint8_t(row[2] / 2 + 12);
        }
    });
}

void DarkenRect(const PixelBuffer& b, int x, int y, int w, int h) {
    EachByte(b, x, y, w, h, [](std::uint8_t c) { return std::uint8_t(c / 2); });
}

// Its own inverse: a second call on the same rectangle restores the bytes.
void InvertRect(const PixelBuffer& b, int x, int y, int w, int h) {
    EachByte(b, x, y, w, h, [](std::uint8_t c) { return std::uint8_t(255 - c); });
}

void FillBlack(const PixelBuffer& b, int x, int y, int w, int h) {
    FillBytes(b, x, y, w, h, 0);
}
void FillGrey(const PixelBuffer& b, int x, int y, int w, int h) {
    FillBytes(b, x, y, w, h, 128);
}
void FillWhite(const PixelBuffer& b, int x, int y, int w, int h) {
    FillBytes(b, x, y, w, h, 255);
}

void FillColour(const PixelBuffer& b, int x, int y, int w, int h, std::uint8_t red,
                std::uint8_t green, std::uint8_t blue) {
    // With equal channels the byte order no longer matters, so a memset per span does the work.
    if (red == green && green == blue) return FillBytes(b, x, y, w, h, red);
    ForEachRow(b, x, y, w, h, [&](std::uint8_t* row, std::int64_t pixels) {
        for (std::int64_t i = 0; i < pixels; ++i, row += 3) {
            // Pixels are stored blue, green, red, the reverse of the parameter order.
            row[0] = blue;
            row[1] = green;
            row[2] = red;
        }
    });
}

void ReplaceColour(const PixelBuffer& b, int x, int y, int w, int h, std::uint8_t fromRed,
                   std::uint8_t fromGreen, std::uint8_t fromBlue, std::uint8_t toRed,
                   std::uint8_t toGreen, std::uint8_t toBlue) {
    ForEachRow(b, x, y, w, h, [&](std::uint8_t* row, std::int64_t pixels) {
        for (std::int64_t i = 0; i < pixels; ++i, row += 3) {
            // Only an exact match on all three channels counts; near shades stay.
            if (row[0] == fromBlue && row[1] == fromGreen && row[2] == fromRed) {
                row[0] = toBlue;
                row[1] = toGreen;
                row[2] = toRed;
            }
        }
    });
}

COLORREF ReadPixel(const PixelBuffer& b, int x, int y) {
    const std::int64_t offset = PixelOffset(b, x, y);
    // The same value as a real black pixel, so a caller cannot tell the two apart.
    if (offset < 0) return 0;
    const std::uint8_t* p = b.bits + offset;
    return MakeColour(p[2], p[1], p[0]);
}

void SwapBytes(std::uint8_t* a, std::uint8_t* b, std::size_t count) {
    std::uint8_t scratch[1024];
    for (std::size_t done = 0; done < count; done += sizeof scratch) {
        // The last piece may be short: 2500 bytes go as 1024, 1024 and 452. The loop condition
        // keeps `count - done` above zero, so the unsigned difference cannot wrap.
        const std::size_t n = std::min(sizeof scratch, count - done);
        std::memcpy(scratch, a + done, n);
        std::memcpy(a + done, b + done, n);
        std::memcpy(b + done, scratch, n);
    }
}

void WritePixel(const PixelBuffer& b, int x, int y, COLORREF colour) {
    const std::int64_t offset = PixelOffset(b, x, y);
    if (offset < 0) return;
    std::uint8_t* p = b.bits + offset;
    p[0] = BlueOf(colour);
    p[1] = GreenOf(colour);
    p[2] = RedOf(colour);
}

void BlendPixel(const PixelBuffer& b, int x, int y, COLORREF colour, int alpha) {
    const std::int64_t offset = PixelOffset(b, x, y);
    if (offset < 0) return;
    // Clamped before narrowing, as a bare cast would turn 300 into 44 and -1 into 255.
    const auto a = static_cast<std::uint8_t>(std::clamp(alpha, 0, 255));
    std::uint8_t* p = b.bits + offset;
    p[0] = BlendByte(p[0], BlueOf(colour), a);
    p[1] = BlendByte(p[1], GreenOf(colour), a);
    p[2] = BlendByte(p[2], RedOf(colour), a);
}

void BlitRop(const PixelBuffer& dest, int x, int y, int w, int h, const PixelBuffer& source, int sx,
             int sy, std::uint32_t rop) {
    using Byte = std::uint8_t;
    switch (rop) {
        case SRCCOPY:
            // memmove: the source may be the destination buffer itself.
            return ForEachByteSpanPair(dest, x, y, w, h, source, sx, sy,
                                       [](Byte* d, const Byte* s, std::int64_t count) {
                                           // This covers overlap within one span; for overlap
                                           // between rows, the order in which the spans are walked
                                           // matters too.
                                           std::memmove(d, s, static_cast<std::size_t>(count));
                                       });
        case NOTSRCCOPY:
            return CombineBytes(dest, x, y, w, h, source, sx, sy,
                                [](Byte, Byte s) { return Byte(255 - s); });
        // White source bytes keep the destination and black ones clear it; SRCPAINT works the
        // other way round.
        case SRCAND:
            return CombineBytes(dest, x, y, w, h, source, sx, sy,
                                [](Byte d, Byte s) { return Byte(d & s); });
        case SRCPAINT:
            return CombineBytes(dest, x, y, w, h, source, sx, sy,
                                [](Byte d, Byte s) { return Byte(d | s); });
        default:
            return;
    }
}

void BlitMode(const PixelBuffer& dest, int x, int y, int w, int h, const PixelBuffer& source,
              int sx, int sy, BlendMode mode) {
    using Byte = std::uint8_t;
    // Each operation passed in gets its own instance of the byte loop, so the mode is not tested
    // again for each byte.
    const auto blit = [&](auto op) { CombineBytes(dest, x, y, w, h, source, sx, sy, op); };
    switch (mode) {
        case BlendMode::Max:
            return blit([](Byte d, Byte s) { return std::max(d, s); });
        case BlendMode::Min:
            return blit([](Byte d, Byte s) { return std::min(d, s); });
        case BlendMode::And:
            return blit([](Byte d, Byte s) { return Byte(d & s); });
        case BlendMode::Or:
            return blit([](Byte d, Byte s) { return Byte(d | s); });
        // The sum is an int, so 200 + 100 reaches 300 and is cut to 255 before narrowing; Subtract
        // likewise goes below zero before it is raised to 0.
        case BlendMode::Add:
            return blit([](Byte d, Byte s) { return Byte(std::min(d + s, 255)); });
        case BlendMode::Subtract:
            return blit([](Byte d, Byte s) { return Byte(std::max(d - s, 0)); });
        case BlendMode::Multiply:
            return blit([](Byte d, Byte s) { return ScaleByte(d, s); });
        // The gain is a share of the destination itself, so black stays black, and a source of 255
        // doubles the byte up to the limit: 100 becomes 200, 200 becomes 255.
        case BlendMode::LightenBy:
            return blit([](Byte d, Byte s) { return Byte(std::min(d + ScaleByte(d, s), 255)); });
        // No clamp is needed, because the share taken away is at most `d`.
        case BlendMode::DarkenBy:
            return blit([](Byte d, Byte s) { return Byte(d - ScaleByte(d, s)); });
        default:
            return;
    }
}

}  // namespace dorimo
