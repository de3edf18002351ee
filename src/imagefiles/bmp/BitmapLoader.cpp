/*
 * Loads a bitmap's pixels in two stages. Load parses the headers and brings RLE data down to plain
 * 8-bit indices, so that CopyTo meets uncompressed rows alone. CopyTo then writes them as blue,
 * green, red bytes, bottom row first, choosing a row converter by encoding. It checks no bounds
 * itself and depends on the layout having passed the parser and on a target of the right size.
 */
#include "imagefiles/bmp/BitmapLoader.h"

#include <cstring>

#include "imagefiles/LittleEndian.h"
#include "imagefiles/bmp/BitmapRle.h"

namespace dorimo {
namespace {

using Palette = decltype(BitmapLayout::palette);

void PutBgr(std::uint8_t* out, const std::array<std::uint8_t, 3>& bgr) {
    out[0] = bgr[0];
    out[1] = bgr[1];
    out[2] = bgr[2];
}

void ConvertIndexedRow(const std::uint8_t* in, std::uint8_t* out, std::int32_t width,
                       unsigned bitCount, const Palette& palette) {
    if (bitCount == 8) {
        for (std::int32_t x = 0; x < width; ++x, out += 3) PutBgr(out, palette[in[x]]);
        return;
    }
    const unsigned perByte = 8 / bitCount;
    const unsigned mask = (1u << bitCount) - 1;
    // The leftmost pixel sits in the highest bits. At 4 bits, x = 2 is slot 0 of byte 1 and is
    // shifted down by 4; x = 3 is slot 1 of the same byte and is shifted by 0.
    for (std::int32_t x = 0; x < width; ++x, out += 3) {
        const unsigned slot = unsigned(x) % perByte;
        const unsigned index = (in[x / perByte] >> (8 - bitCount * (slot + 1))) & mask;
        PutBgr(out, palette[index]);
    }
}

std::uint8_t ScaleChannel(std::uint32_t pixel, const ChannelMask& mask) {
    if (mask.maximum == 0) return 0;
    const std::uint64_t value = (pixel >> mask.shift) & mask.maximum;
    if (mask.maximum == 255) return static_cast<std::uint8_t>(value);
    // Adding half the maximum rounds to the nearest value: 16 of 31 gives (4080 + 15) / 31 = 132.
    // The product is 64 bits wide because a mask may span up to 32 bits.
    return static_cast<std::uint8_t>((value * 255 + mask.maximum / 2) / mask.maximum);
}

// True when the pixel's first three bytes are already blue, green and red at full range, so the
// row needs no masking or scaling.
bool IsPlainBgrx(const BitmapLayout& layout) {
    const auto& m = layout.masks;
    return layout.bitCount == 32 && m[0].shift == 0 && m[0].maximum == 255 && m[1].shift == 8 &&
           m[1].maximum == 255 && m[2].shift == 16 && m[2].maximum == 255;
}

void ConvertBitFieldRow(const std::uint8_t* in, std::uint8_t* out, const BitmapLayout& layout) {
    if (IsPlainBgrx(layout)) {
        for (std::int32_t x = 0; x < layout.width; ++x, in += 4, out += 3) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
        }
        return;
    }
    const std::size_t bytesPerPixel = layout.bitCount / 8;
    for (std::int32_t x = 0; x < layout.width; ++x, in += bytesPerPixel, out += 3) {
        const std::uint32_t pixel = bytesPerPixel == 2 ? LoadLe16(in) : LoadLe32(in);
        for (int c = 0; c < 3; ++c) out[c] = ScaleChannel(pixel, layout.masks[c]);
    }
}

}  // namespace

FaultOr<LoadedBitmap> LoadedBitmap::Load(std::span<const std::uint8_t> file) {
    FaultOr<BitmapLayout> layout = ParseBitmapLayout(file);
    if (!layout) return layout.fault();
    LoadedBitmap bitmap;
    bitmap.layout_ = *layout;
    // The parser guarantees an offset inside the file, which subspan requires.
    const std::span<const std::uint8_t> stored = file.subspan(layout->pixelOffset);
    const bool rle4 = layout->encoding == BitmapEncoding::Rle4;
    if (rle4 || layout->encoding == BitmapEncoding::Rle8) {
        if (!ExpandRle(stored, rle4, layout->width, layout->height, bitmap.expanded_)) {
            return PictureFault::Damaged;
        }
        // From here on the picture is an uncompressed 8-bit one.
        bitmap.layout_.encoding = BitmapEncoding::Indexed;
        // Both RLE depths expand to one byte per index, so even a 4-bit file is read as 8-bit from
        // here on.
        bitmap.layout_.bitCount = 8;
        bitmap.layout_.sourceStride = RleRowLength(layout->width, rle4);
        // Taken after the expansion, since a growing vector may change its buffer. Moving the
        // vector hands the buffer over, so the span stays valid when the bitmap is returned.
        bitmap.pixels_ = bitmap.expanded_;
    } else {
        bitmap.pixels_ = stored;
    }
    return bitmap;
}

void LoadedBitmap::CopyTo(const PixelBuffer& target) const {
    const BitmapLayout& l = layout_;
    const std::size_t targetStride = std::size_t(target.stride());
    if (l.encoding == BitmapEncoding::Bgr24 && !l.topDown) {
        // The stored rows are the surface's rows, padding and all: one copy.
        const std::size_t lastRow = std::size_t(l.width) * 3;
        // The last row is copied without its padding, which the file is allowed to lack.
        std::memcpy(target.bits, pixels_.data(),
                    (std::size_t(l.height) - 1) * targetStride + lastRow);
        return;
    }
    for (std::int32_t row = 0; row < l.height; ++row) {
        // The target is bottom-up, so a top-down file is read from its end: with 4 rows, target
        // row 0 takes stored row 3.
        const std::int32_t storedRow = l.topDown ? l.height - 1 - row : row;
        const std::uint8_t* in = pixels_.data() + std::size_t(storedRow) * l.sourceStride;
        std::uint8_t* out = target.bits + std::size_t(row) * targetStride;
        switch (l.encoding) {
            case BitmapEncoding::Indexed:
                ConvertIndexedRow(in, out, l.width, l.bitCount, l.palette);
                break;
            case BitmapEncoding::BitFields:
                ConvertBitFieldRow(in, out, l);
                break;
            // Reached by top-down 24-bit files, whose rows need reordering but no conversion.
            default:
                std::memcpy(out, in, std::size_t(l.width) * 3);
                break;
        }
    }
}

}  // namespace dorimo
