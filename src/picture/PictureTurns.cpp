#include "picture/PictureTurns.h"

#include <algorithm>
#include <cstring>

namespace dorimo {

Turn Inverse(Turn turn) {
    switch (turn) {
        case Turn::Left:
            return Turn::Right;
        case Turn::Right:
            return Turn::Left;
        case Turn::Mirror:
        case Turn::UpsideDown:
            break;
    }
    return turn;
}

namespace {

// Blocks of target pixels small enough that the source rows they read stay in the cache while a
// block is written: without them every pixel read would come from another cache line.
constexpr int kBlock = 32;

}  // namespace

// In memory rows are bottom-up. Turned right, target pixel (x, y) is source pixel
// (y, h − 1 − x): target row y reads source column y, from the bottom row of memory upwards.
// Turned left it is source pixel (w − 1 − y, x): column w − 1 − y, from the top row down.
void TurnQuarter(const PixelBuffer& source, const PixelBuffer& target, Turn turn) {
    if (target.width != source.height || target.height != source.width) return;
    const std::int64_t sourceStride = source.stride();
    const bool right = turn == Turn::Right;
    // Where target pixel (0, y) is read, and how far one step of x moves in the source.
    const std::int64_t step = right ? sourceStride : -sourceStride;
    const auto firstRead = [&](int y) -> const std::uint8_t* {
        if (right) return source.bits + std::int64_t{y} * 3;
        return source.bits + std::int64_t{source.width - 1 - y} * 3 +
               std::int64_t{source.height - 1} * sourceStride;
    };
    for (int y0 = 0; y0 < target.height; y0 += kBlock) {
        const int y1 = std::min(y0 + kBlock, target.height);
        for (int x0 = 0; x0 < target.width; x0 += kBlock) {
            const int x1 = std::min(x0 + kBlock, target.width);
            for (int y = y0; y < y1; ++y) {
                const std::uint8_t* from = firstRead(y) + x0 * step;
                std::uint8_t* to = target.bits + target.OffsetOf(x0, y);
                for (int x = x0; x < x1; ++x, from += step, to += 3) std::memcpy(to, from, 3);
            }
        }
    }
}

void Flip(const PixelBuffer& buffer, Turn turn) {
    const std::int64_t stride = buffer.stride();
    if (turn == Turn::UpsideDown) {
        std::uint8_t scratch[1024];
        const std::size_t row = std::size_t(buffer.width) * 3;
        for (int y = 0; y < buffer.height / 2; ++y) {
            std::uint8_t* a = buffer.bits + y * stride;
            std::uint8_t* b = buffer.bits + (buffer.height - 1 - y) * stride;
            for (std::size_t done = 0; done < row; done += sizeof scratch) {
                const std::size_t n = std::min(sizeof scratch, row - done);
                std::memcpy(scratch, a + done, n);
                std::memcpy(a + done, b + done, n);
                std::memcpy(b + done, scratch, n);
            }
        }
    } else if (turn == Turn::Mirror) {
        for (int y = 0; y < buffer.height; ++y) {
            std::uint8_t* left = buffer.bits + y * stride;
            std::uint8_t* right = left + std::int64_t{buffer.width - 1} * 3;
            for (; left < right; left += 3, right -= 3) {
                std::swap_ranges(left, left + 3, right);
            }
        }
    }
}

bool TurnPicture(Picture& picture, Turn turn) {
    if (!picture.HasSurface()) return false;
    if (turn == Turn::Mirror || turn == Turn::UpsideDown) {
        Flip(picture.Surface(), turn);
        if (picture.HasUndoSurface()) Flip(picture.UndoSurface(), turn);
        return true;
    }
    StoredSurface turned(picture.height(), picture.width());
    if (turned.Empty()) return false;
    TurnQuarter(picture.Surface(), turned.View(), turn);
    turned.colours = picture.Colours();
    return picture.ExchangeSurface(turned);
}

}  // namespace dorimo
