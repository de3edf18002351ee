#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace dorimo {

// The GIF LZW encoder: a clear code first, codes widened exactly when a decoder widens, a clear
// code after code 4095, codes packed least significant bit first, and the output cut into data
// sub-blocks (length byte, then the bytes) of 255 bytes, with the tail as a 252-byte block and a
// last block when more than 252 bytes wait at the end. The zero-length terminator is the
// caller's. Its dictionary lives in pools made once per encoder, so nothing is allocated per
// code; one encoder serves any number of pictures, keeping its buffer for the packed codes from
// one to the next unless a picture needed more than 1 MiB of it.
class GifLzwEncoder {
  public:
    GifLzwEncoder();
    ~GifLzwEncoder();
    GifLzwEncoder(const GifLzwEncoder&) = delete;
    GifLzwEncoder& operator=(const GifLzwEncoder&) = delete;

    // Appends the sub-blocks for `count` indices of `dataWidth` bits to `out`. Widths 1 to 8;
    // width 1 is coded as 2 (clear code 4, 3-bit codes), as the format requires. False for any
    // other width or for no indices.
    bool Encode(const std::uint8_t* indices, std::size_t count, int dataWidth,
                std::vector<std::uint8_t>& out);

  private:
    struct Dictionary;
    std::unique_ptr<Dictionary> dictionary_;
    std::unique_ptr<std::uint8_t[]> packed_;  // the codes before they are cut into sub-blocks
    std::size_t packedCapacity_ = 0;
};

}  // namespace dorimo
