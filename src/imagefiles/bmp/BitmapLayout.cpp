/*
 * Turns the first bytes of a bitmap file into a BitmapLayout, or into the fault that stops the
 * reading. The header fields are gathered into an InfoFields, from which the encoding is chosen;
 * then the masks, the colour table and the row length are worked out in that order. Each step
 * relies on the checks before it: the helpers read at fixed offsets without testing bounds, and
 * the subtractions on unsigned offsets need the pixel offset to be checked first. Nothing is kept
 * between calls.
 */
#include "imagefiles/bmp/BitmapLayout.h"

#include <algorithm>
#include <bit>
#include <climits>

#include "imagefiles/LittleEndian.h"
#include "imagefiles/PictureLimits.h"

namespace dorimo {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kCoreHeaderSize = 12;
constexpr std::size_t kInfoHeaderSize = 40;

enum Compression : std::uint32_t {
    kRgb = 0,
    kRle8 = 1,
    kRle4 = 2,
    kBitFields = 3,
    kAlphaBitFields = 6,
};

bool KnownHeaderSize(std::uint32_t size) {
    return size == kCoreHeaderSize || size == kInfoHeaderSize || size == 52 || size == 56 ||
           size == 108 || size == 124;
}

// Splits a mask into its lowest bit position and the value left after shifting: 0x03E0 has five
// zero bits below it, so it gives shift 5 and maximum 31. Zero must leave early, because
// countr_zero would return 32 and shifting a 32-bit value by 32 is undefined.
ChannelMask MaskFrom(std::uint32_t mask) {
    if (mask == 0) return {};
    const unsigned shift = static_cast<unsigned>(std::countr_zero(mask));
    return {shift, mask >> shift};
}

// Header values in one form for every header size. The defaults are what a core header implies, as
// it has no compression or colour count field.
struct InfoFields {
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = kRgb;
    std::uint32_t coloursUsed = 0;
    std::size_t paletteEntrySize = 4;
};

// Offsets count from the info header, not from the file's start. The caller has made sure that
// headerSize bytes are there, and every size but the core one is at least 40, so the field at 32
// is inside.
InfoFields ReadInfoFields(const std::uint8_t* header, std::uint32_t headerSize) {
    InfoFields info;
    if (headerSize == kCoreHeaderSize) {
        // Core sizes are unsigned 16-bit numbers, so such a file can't be top-down.
        info.width = LoadLe16(header + 4);
        info.height = LoadLe16(header + 6);
        info.bitCount = LoadLe16(header + 10);
        info.paletteEntrySize = 3;
        return info;
    }
    // The cast to 32 bits signed comes before the widening to keep the sign: 0xFFFFFFFF becomes
    // -1, which as a height means one row, top-down, and not 4294967295.
    info.width = static_cast<std::int32_t>(LoadLe32(header + 4));
    info.height = static_cast<std::int32_t>(LoadLe32(header + 8));
    info.bitCount = LoadLe16(header + 14);
    info.compression = LoadLe32(header + 16);
    info.coloursUsed = LoadLe32(header + 32);
    return info;
}

// Picks the encoding, rejecting combinations the format does not define.
std::optional<BitmapEncoding> EncodingFor(const InfoFields& info, bool topDown) {
    switch (info.compression) {
        case kRgb:
            switch (info.bitCount) {
                case 1:
                case 4:
                case 8:
                    return BitmapEncoding::Indexed;
                case 16:
                case 32:
                    // Uncompressed 16 and 32-bit pixels take the bit-field path too, with the
                    // default masks that ReadMasks supplies.
                    return BitmapEncoding::BitFields;
                case 24:
                    return BitmapEncoding::Bgr24;
                default:
                    return std::nullopt;
            }
        case kRle8:
            if (info.bitCount != 8 || topDown) return std::nullopt;
            return BitmapEncoding::Rle8;
        case kRle4:
            if (info.bitCount != 4 || topDown) return std::nullopt;
            return BitmapEncoding::Rle4;
        case kBitFields:
        case kAlphaBitFields:
            if (info.bitCount != 16 && info.bitCount != 32) return std::nullopt;
            return BitmapEncoding::BitFields;
        default:
            return std::nullopt;
    }
}

// Masks come from the V2+ header itself, or from the 12 (16 with alpha) bytes that follow a
// 40-byte header; ImageMagick writes 16-bit files that announce bit fields and then start their
// pixels right after the header, which readers take as the default masks. Returns the file
// offset where the colour table starts, or nothing when the masks do not fit.
std::optional<std::size_t> ReadMasks(std::span<const std::uint8_t> head, std::uint32_t headerSize,
                                     const InfoFields& info, std::size_t pixelOffset,
                                     BitmapLayout& layout) {
    std::size_t tableStart = kFileHeaderSize + headerSize;
    const bool bitFields = info.compression == kBitFields || info.compression == kAlphaBitFields;
    bool masksStored = bitFields && headerSize > kInfoHeaderSize;
    // With a 40-byte header tableStart is 54 here. A pixel offset of 54 leaves no room for masks
    // and selects the defaults; 66 holds three masks exactly; 60 would cut them and is refused.
    if (bitFields && headerSize == kInfoHeaderSize && pixelOffset > tableStart) {
        tableStart += info.compression == kAlphaBitFields ? 16 : 12;
        if (tableStart > head.size() || tableStart > pixelOffset) return std::nullopt;
        masksStored = true;
    }
    std::array<std::uint32_t, 3> rgb{};  // red, green, blue
    if (masksStored) {
        for (int i = 0; i < 3; ++i) {
            // One offset serves both cases: byte 54 of the file is where a longer header keeps its
            // masks and also where they follow a 40-byte one. An alpha mask is stepped over, not
            // read.
            rgb[i] = LoadLe32(head.data() + kFileHeaderSize + kInfoHeaderSize + 4 * i);
        }
    } else if (info.bitCount == 16) {
        rgb = {0x7C00, 0x03E0, 0x001F};
    } else {
        rgb = {0xFF0000, 0x00FF00, 0x0000FF};
    }
    // The file order is red, green, blue; the layout holds blue first, matching the bytes of an
    // output pixel.
    layout.masks = {MaskFrom(rgb[2]), MaskFrom(rgb[1]), MaskFrom(rgb[0])};
    return tableStart;
}

// Needs tableStart to be no greater than the pixel offset and the head's size, or the subtraction
// below would wrap to a huge count.
void ReadPalette(std::span<const std::uint8_t> head, std::size_t tableStart, const InfoFields& info,
                 BitmapLayout& layout) {
    // Deeper pixels hold no index. Leaving here also keeps the entry count within the palette's
    // 256.
    if (info.bitCount > 8) return;
    const std::size_t full = std::size_t{1} << info.bitCount;
    std::size_t count =
        info.coloursUsed == 0 ? full : std::min<std::size_t>(info.coloursUsed, full);
    // The table lies between the headers and the pixels; a count that reaches into the pixels
    // (or past the file) is cut down to the entries that are really there. The head reaches past
    // the largest table, so a table its end cuts is one the file's end cuts.
    const std::size_t tableEnd = std::min(layout.pixelOffset, head.size());
    // The division drops a partly stored entry. With 4-byte entries, a table at 54 and pixels at
    // 94, an announced 256 becomes 10.
    count = std::min(count, (tableEnd - tableStart) / info.paletteEntrySize);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = head.data() + tableStart + i * info.paletteEntrySize;
        layout.palette[i] = {entry[0], entry[1], entry[2]};
    }
}

// Sets sourceStride as well as checking the length. A row of 5 pixels at 24 bits has 120 bits, so
// it is stored in 16 bytes but needs 15 as the last row; two such rows need 31 bytes.
bool UncompressedRowsFit(std::uint64_t fileSize, BitmapLayout& layout) {
    const std::uint64_t rowBits = std::uint64_t(layout.width) * layout.bitCount;
    layout.sourceStride = static_cast<std::size_t>((rowBits + 31) / 32 * 4);
    // The last row may lack its padding; some writers stop at the last pixel byte.
    const std::uint64_t needed =
        std::uint64_t(layout.height - 1) * layout.sourceStride + (rowBits + 7) / 8;
    // The caller has checked that pixelOffset is below fileSize, so this can't wrap.
    return needed <= fileSize - layout.pixelOffset;
}

}  // namespace

FaultOr<BitmapLayout> ParseBitmapLayout(std::span<const std::uint8_t> file) {
    // The full length goes along with the shortened head, since the row check must measure against
    // the whole file.
    return ParseBitmapLayout(file.first(std::min(file.size(), kBitmapHeadBytes)), file.size());
}

FaultOr<BitmapLayout> ParseBitmapLayout(std::span<const std::uint8_t> head,
                                        std::uint64_t fileSize) {
    if (head.size() < 2 || head[0] != 'B' || head[1] != 'M') return PictureFault::NotAPicture;
    if (head.size() < kFileHeaderSize + 4) return PictureFault::Damaged;
    const std::uint32_t headerSize = LoadLe32(head.data() + kFileHeaderSize);
    if (!KnownHeaderSize(headerSize)) return PictureFault::Unsupported;
    if (kFileHeaderSize + headerSize > head.size()) return PictureFault::Damaged;
    InfoFields info = ReadInfoFields(head.data() + kFileHeaderSize, headerSize);
    // Its positive counterpart, 2147483648, would not fit the layout's 32-bit height.
    if (info.height == INT_MIN) return PictureFault::Damaged;
    const bool topDown = info.height < 0;
    info.height = topDown ? -info.height : info.height;
    if (info.width <= 0 || info.height <= 0) return PictureFault::Damaged;
    if (!PictureSizeAcceptable(info.width, info.height)) return PictureFault::TooLarge;
    const std::optional<BitmapEncoding> encoding = EncodingFor(info, topDown);
    if (!encoding) return PictureFault::Unsupported;

    BitmapLayout layout;
    layout.width = static_cast<std::int32_t>(info.width);
    layout.height = static_cast<std::int32_t>(info.height);
    layout.topDown = topDown;
    layout.bitCount = info.bitCount;
    layout.encoding = *encoding;
    layout.pixelOffset = LoadLe32(head.data() + 10);
    // The masks are read before the pixel offset is judged, because they move the earliest place
    // where the pixels may start.
    const std::optional<std::size_t> tableStart =
        ReadMasks(head, headerSize, info, layout.pixelOffset, layout);
    if (!tableStart) return PictureFault::Damaged;
    if (layout.pixelOffset < *tableStart || layout.pixelOffset >= fileSize) {
        return PictureFault::Damaged;
    }
    ReadPalette(head, *tableStart, info, layout);
    const bool compressed =
        layout.encoding == BitmapEncoding::Rle8 || layout.encoding == BitmapEncoding::Rle4;
    // The headers can't tell how long an RLE stream must be, so it skips this check and its
    // sourceStride stays 0 until the loader has expanded it.
    if (!compressed && !UncompressedRowsFit(fileSize, layout)) return PictureFault::Damaged;
    return layout;
}

}  // namespace dorimo
