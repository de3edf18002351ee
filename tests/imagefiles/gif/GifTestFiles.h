#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "picture/Picture.h"

namespace dorimo::testing {

using Bytes = std::vector<std::uint8_t>;

// The smallest valid GIF: 1 × 1, a 2-entry global table (black, white), code size 2, and the
// data sub-block 02 4C 01 00 holding the codes clear, 1, end: one white pixel on a surface that
// starts black, so a pixel that shows white was decoded.
Bytes TinyGif();
// Offset of the first data byte of TinyGif's sub-block (the 0x4C).
constexpr std::size_t kTinyGifDataOffset = 13 + 6 + 10 + 1 + 1;

struct Rgb {
    std::uint8_t red, green, blue;
};

// Assembles GIF files block by block for the tests; frame data is compressed by our encoder.
class GifBuilder {
  public:
    GifBuilder& Header(int width, int height, const std::vector<Rgb>& globalTable,
                       const char* signature = "GIF89a");
    GifBuilder& Comment(const std::vector<std::string>& subBlocks);
    GifBuilder& GraphicControl(int disposal, int delayCentiseconds,
                               std::optional<int> transparentIndex);
    // `indices` row by row, top row first; interlaced frames are stored in pass order.
    GifBuilder& Image(int left, int top, int width, int height, const Bytes& indices,
                      const std::vector<Rgb>& localTable = {}, bool interlaced = false);
    GifBuilder& Raw(const Bytes& bytes);
    GifBuilder& Trailer();
    const Bytes& bytes() const { return bytes_; }

  private:
    void Table(const std::vector<Rgb>& table);
    Bytes bytes_;
};

// A palette picture of the given indices (top row first) in the given palette.
void MakePalettePicture(Picture& picture, int width, int height, const Bytes& indices,
                        const std::vector<Rgb>& palette);

// "" when the picture shows exactly these colours (top row first), else the first wrong pixel.
std::string FirstWrongPixel(const Picture& picture, const std::vector<COLORREF>& expected);
// The picture's pixels, top row first.
std::vector<COLORREF> PixelsOf(const Picture& picture);

Bytes RandomIndices(std::size_t count, unsigned seed);

}  // namespace dorimo::testing
