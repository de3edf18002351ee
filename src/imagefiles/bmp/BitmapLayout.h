#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "imagefiles/PictureResult.h"

namespace dorimo {

enum class BitmapEncoding { Indexed, BitFields, Bgr24, Rle8, Rle4 };

// One colour channel of a bit-field pixel: (pixel >> shift) & maximum, scaled to 0..255.
struct ChannelMask {
    unsigned shift = 0;
    std::uint32_t maximum = 0;  // 0: the channel is absent and reads as 0
    friend bool operator==(const ChannelMask&, const ChannelMask&) = default;
};

// What the headers of a bitmap file say, every field checked against the file's length.
struct BitmapLayout {
    std::int32_t width = 0;
    std::int32_t height = 0;  // always positive; topDown tells the row order
    bool topDown = false;
    std::uint16_t bitCount = 0;
    BitmapEncoding encoding = BitmapEncoding::Bgr24;
    // Colour table as blue, green, red; entries past the file's table are black, so any index
    // of up to 8 bits has a defined colour.
    std::array<std::array<std::uint8_t, 3>, 256> palette{};
    std::array<ChannelMask, 3> masks{};  // blue, green, red
    std::size_t pixelOffset = 0;
    std::size_t sourceStride = 0;  // bytes per stored row, uncompressed encodings only
    friend bool operator==(const BitmapLayout&, const BitmapLayout&) = default;
};

// The file's first bytes that hold all the headers can say: the file header, the largest info
// header, bit masks behind a 40-byte one, and the largest colour table.
constexpr std::size_t kBitmapHeadBytes = 14 + 124 + 16 + 256 * 4;

// Reads and checks the file header and info header (core, 40-byte and V2 to V5 headers),
// the bit masks and the colour table. Uncompressed encodings are checked to have every row in
// the file; RLE streams are checked while they are expanded.
// The fault says what is wrong: no "BM" (NotAPicture), a header, bit depth or compression the
// format does not define (Unsupported), a size beyond the limits (TooLarge), anything cut or
// out of place (Damaged).
FaultOr<BitmapLayout> ParseBitmapLayout(std::span<const std::uint8_t> file);
// The same from the file's first kBitmapHeadBytes (all of it when it is shorter) and its size.
FaultOr<BitmapLayout> ParseBitmapLayout(std::span<const std::uint8_t> head, std::uint64_t fileSize);

}  // namespace dorimo
