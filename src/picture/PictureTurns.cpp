/*
 * Turns a whole picture by quarter turns into a new surface or by flips in place. TurnPicture
 * chooses the path: a flip is applied to the picture and its undo surface alike, while a quarter
 * turn is built in a StoredSurface and swapped in by ExchangeSurface, which makes the undo surface
 * a copy of the result.
 */
#include "picture/PictureTurns.h"

#include <algorithm>

#include "picture/QuarterTurn.h"
#include "picture/Raster.h"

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

void TurnQuarter(const PixelBuffer& source, const PixelBuffer& target, Turn turn) {
    // A target of the wrong shape is left untouched, without any report to the caller.
    if (target.width != source.height || target.height != source.width) return;
    TurnQuarterBy(FastestQuarterTurn(), source, target, turn == Turn::Right);
}

void Flip(const PixelBuffer& buffer, Turn turn) {
    const std::int64_t stride = buffer.stride();
    if (turn == Turn::UpsideDown) {
        const std::size_t row = std::size_t(buffer.width) * 3;
        // Halving leaves the middle row of an odd height alone: of 5 rows, 0 swaps with 4 and 1
        // with 3.
        for (int y = 0; y < buffer.height / 2; ++y) {
            SwapBytes(buffer.bits + y * stride, buffer.bits + (buffer.height - 1 - y) * stride,
                      row);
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
    // On success `turned` holds the old surface and frees it on return.
    return picture.ExchangeSurface(turned);
}

}  // namespace dorimo
