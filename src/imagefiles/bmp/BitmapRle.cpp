/*
 * Replays a stream of two-byte codes onto a grid of palette indices. ExpandRle first sets the grid
 * to its full size in zeros, then Run reads code after code while its helpers advance the stream
 * position and the column and row they share. Pixels are written only where Reserve has checked
 * the bounds.
 */
#include "imagefiles/bmp/BitmapRle.h"

#include <cstddef>

namespace dorimo {
namespace {

enum Escape : std::uint8_t { kEndOfLine = 0, kEndOfBitmap = 1, kDelta = 2 };

class RleExpander {
  public:
    RleExpander(std::span<const std::uint8_t> stream, bool fourBit, std::int32_t width,
                std::int32_t height, std::vector<std::uint8_t>& indices)
        : in_(stream),
          fourBit_(fourBit),
          rowLength_(RleRowLength(width, fourBit)),
          height_(height),
          out_(indices) {}

    bool Run() {
        // With fewer than two bytes left there is no further code, so a stray last byte is ignored
        // and the expansion succeeds.
        while (pos_ + 2 <= in_.size()) {
            const std::uint8_t count = in_[pos_];
            const std::uint8_t value = in_[pos_ + 1];
            pos_ += 2;
            if (count > 0) {
                if (!Encoded(count, value)) return false;
                continue;
            }
            switch (value) {
                case kEndOfLine:
                    // Stepping past the last row is no error here; Reserve refuses pixels that
                    // would be written there.
                    x_ = 0;
                    ++y_;
                    break;
                case kEndOfBitmap:
                    return true;
                case kDelta:
                    if (!Delta()) return false;
                    break;
                default:
                    if (!Absolute(value)) return false;
                    break;
            }
        }
        return true;
    }

  private:
    // The next `count` pixels of the current row, or nothing when they leave the picture.
    std::uint8_t* Reserve(std::size_t count) {
        // A run may fill the row to its end but does not wrap into the next: with 8 pixels per row
        // and x_ at 6, a count of 3 fails.
        if (y_ >= std::size_t(height_) || x_ + count > rowLength_) return nullptr;
        std::uint8_t* at = out_.data() + y_ * rowLength_ + x_;
        x_ += count;
        return at;
    }

    // In RLE4 the pixels of a run take the two nibbles of the value in turn.
    bool Encoded(std::uint8_t count, std::uint8_t value) {
        std::uint8_t* at = Reserve(count);
        if (at == nullptr) return false;
        const std::uint8_t even = fourBit_ ? value >> 4 : value;
        const std::uint8_t odd = fourBit_ ? value & 0x0F : value;
        for (std::size_t i = 0; i < count; ++i) at[i] = (i & 1) ? odd : even;
        return true;
    }

    // Literal pixels, padded in the stream to a 16-bit boundary.
    bool Absolute(std::uint8_t count) {
        const std::size_t bytes = fourBit_ ? (std::size_t{count} + 1) / 2 : count;
        // Five RLE4 pixels take 3 bytes, 4 with padding. The padding must be present too, or the
        // run fails although its pixels are there.
        const std::size_t padded = (bytes + 1) & ~std::size_t{1};
        if (in_.size() - pos_ < padded) return false;
        std::uint8_t* at = Reserve(count);
        if (at == nullptr) return false;
        const std::uint8_t* literal = in_.data() + pos_;
        for (std::size_t i = 0; i < count; ++i) {
            at[i] = fourBit_ ? ((i & 1) ? literal[i / 2] & 0x0F : literal[i / 2] >> 4) : literal[i];
        }
        pos_ += padded;
        return true;
    }

    bool Delta() {
        if (in_.size() - pos_ < 2) return false;
        const std::size_t right = in_[pos_];
        const std::size_t up = in_[pos_ + 1];
        pos_ += 2;
        // Only the cursor moves, so it may land exactly on the row's end or on the height; the
        // pixels passed over keep index 0.
        if (x_ + right > rowLength_ || y_ + up > std::size_t(height_)) return false;
        x_ += right;
        y_ += up;
        return true;
    }

    std::span<const std::uint8_t> in_;
    bool fourBit_;
    std::size_t rowLength_;
    std::int32_t height_;
    std::vector<std::uint8_t>& out_;
    std::size_t pos_ = 0;
    std::size_t x_ = 0;
    std::size_t y_ = 0;
};

}  // namespace

std::size_t RleRowLength(std::int32_t width, bool fourBit) {
    const std::size_t bitsPerPixel = fourBit ? 4 : 8;
    // Rounds the row up to 32 bits and turns it back into pixels: width 5 gives 8 in RLE4 (20 bits
    // to 32) and 8 in RLE8 (40 bits to 64).
    return (std::size_t(width) * bitsPerPixel + 31) / 32 * 32 / bitsPerPixel;
}

bool ExpandRle(std::span<const std::uint8_t> stream, bool fourBit, std::int32_t width,
               std::int32_t height, std::vector<std::uint8_t>& indices) {
    indices.assign(RleRowLength(width, fourBit) * std::size_t(height), 0);
    return RleExpander(stream, fourBit, width, height, indices).Run();
}

}  // namespace dorimo
