#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/PixelBuffer.h"

namespace dorimo {

// Routines on 24-bit bottom-up buffers. Rectangles are in top-down coordinates and are walked
// from their bottom row upward. Every rectangle is clipped to the buffer on all four sides (and
// to its byte size), and a copy skips pixels whose source lies outside the source, so no
// coordinate can reach outside the bits.

void LightenRect(const PixelBuffer& buffer, int x, int y, int w, int h);  // c / 2 + 127
void TintRect(const PixelBuffer& buffer, int x, int y, int w, int h);     // highlight
void DarkenRect(const PixelBuffer& buffer, int x, int y, int w, int h);   // c / 2
void InvertRect(const PixelBuffer& buffer, int x, int y, int w, int h);   // 255 - c
void FillBlack(const PixelBuffer& buffer, int x, int y, int w, int h);
void FillGrey(const PixelBuffer& buffer, int x, int y, int w, int h);
void FillWhite(const PixelBuffer& buffer, int x, int y, int w, int h);
void FillColour(const PixelBuffer& buffer, int x, int y, int w, int h, std::uint8_t red,
                std::uint8_t green, std::uint8_t blue);
void ReplaceColour(const PixelBuffer& buffer, int x, int y, int w, int h, std::uint8_t fromRed,
                   std::uint8_t fromGreen, std::uint8_t fromBlue, std::uint8_t toRed,
                   std::uint8_t toGreen, std::uint8_t toBlue);

// Pixels outside the picture read as black and are not written.
COLORREF ReadPixel(const PixelBuffer& buffer, int x, int y);
void WritePixel(const PixelBuffer& buffer, int x, int y, COLORREF colour);
// Swaps two runs of `count` bytes that do not overlap, a kilobyte at a time through the stack.
void SwapBytes(std::uint8_t* a, std::uint8_t* b, std::size_t count);
// Each byte becomes trunc(new × alpha / 255) + trunc(old × (255 − alpha) / 255); alpha is taken
// into 0 to 255.
void BlendPixel(const PixelBuffer& buffer, int x, int y, COLORREF colour, int alpha);

enum RasterOp : std::uint32_t {
    SRCCOPY = 0xCC0020,
    NOTSRCCOPY = 0x330008,
    SRCAND = 0x8800C6,
    SRCPAINT = 0xEE0086,
};

void BlitRop(const PixelBuffer& dest, int x, int y, int w, int h, const PixelBuffer& source, int sx,
             int sy, std::uint32_t rop);
// How BlitMode combines each byte of the destination d with the source's s. Multiply is
// d × s / 255; lighten by adds d × s / 255, darken by takes it away.
enum class BlendMode : std::int32_t {
    Max = 0,
    Min = 1,
    And = 2,
    Or = 3,
    Add = 4,  // saturating
    Subtract = 5,
    Multiply = 6,
    LightenBy = 7,
    DarkenBy = 8,
};

// Any other value of `mode` leaves the destination as it was.
void BlitMode(const PixelBuffer& dest, int x, int y, int w, int h, const PixelBuffer& source,
              int sx, int sy, BlendMode mode);
// Each source pixel as a zoom × zoom block; (ox, oy) is how far into its block the first column
// and row start. From zoom 8 the last column and row of every block are grid grey 0x505050.
// `dest` and `source` are two different buffers.
void BlitZoomed(const PixelBuffer& dest, int x, int y, int w, int h, int ox, int oy,
                const PixelBuffer& source, int sx, int sy, int zoom);
// Below 1:1: destination pixel (x + i, y + j) shows the rounded mean of the `reduction` ×
// `reduction` source block from (sx + i × reduction, sy + j × reduction), of its pixels that lie
// in the source (a block cut by the source's edge takes the mean of what it has; a pixel whose
// block lies wholly outside is left alone). `reduction` runs from 2 to kMaxReduction; `dest` and
// `source` are two different buffers.
inline constexpr int kMaxReduction = 32;
void BlitReduced(const PixelBuffer& dest, int x, int y, int w, int h, const PixelBuffer& source,
                 int sx, int sy, int reduction);
// The whole source shrunk into `to` by area averaging: each destination pixel the rounded mean
// of the part of the source it covers, a source pixel that it covers in part counting by that
// part. `to` may be no larger than the source, which holds at most kMaxAveragedHeight rows; only
// the part of `to` inside `dest` is drawn. With a size that divides the source's, each pixel is
// the mean of its block, as BlitReduced draws it.
inline constexpr int kMaxAveragedHeight = 1 << 24;
void BlitAreaAverage(const PixelBuffer& dest, const Rect& to, const PixelBuffer& source);

// Ten 5 × 5 digit glyphs side by side, digit d at (x + 5 × d, y) of `sheet`.
struct DigitStrip {
    PixelBuffer sheet;
    int x = 0;
    int y = 0;
};

// A number of up to two (three) digits, glyph cells 5 pixels apart from x, multiplied into
// the destination; leading zeros are left out, the units digit always drawn in the last cell.
// Numbers out of range are drawn as the nearest one in range.
void DrawNumber2(const PixelBuffer& dest, int x, int y, int number, const DigitStrip& digits);
void DrawNumber3(const PixelBuffer& dest, int x, int y, int number, const DigitStrip& digits);

}  // namespace dorimo
