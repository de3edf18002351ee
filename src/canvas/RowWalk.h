#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/PixelBuffer.h"

// How the raster routines walk a rectangle: clipped to the buffer, bottom row first, each row as
// one run of whole pixels. Coordinates are widened to 128 bits until they are clipped, so no
// coordinate or size, however large, can wrap.
namespace dorimo::rowwalk {

using Wide = __int128;

constexpr Wide FloorDiv(Wide a, Wide b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
constexpr Wide FloorMod(Wide a, Wide b) {
    return a - FloorDiv(a, b) * b;
}

// Indices [first, last) of a range, last >= first.
struct Run {
    std::int64_t first;
    std::int64_t last;
    constexpr bool empty() const { return first >= last; }
};

// [first, last) clamped into [0, count).
constexpr Run MakeRun(Wide first, Wide last, std::int64_t count) {
    const Wide f = std::clamp<Wide>(first, 0, count);
    return {static_cast<std::int64_t>(f),
            static_cast<std::int64_t>(std::clamp<Wide>(last, f, count))};
}

constexpr Run Intersect(Run a, Run b) {
    const std::int64_t first = std::max(a.first, b.first);
    return {first, std::max(first, std::min(a.last, b.last))};
}

// The widest buffer whose stride still fits in 32 bits.
constexpr std::int32_t kMaxWidth = 715827881;

constexpr bool Usable(const PixelBuffer& b) {
    return b.bits != nullptr && b.width > 0 && b.width <= kMaxWidth && b.height > 0 &&
           b.byteSize > 0;
}

// The columns i in [0, w) of a rectangle at x that fall inside a buffer `size` pixels wide;
// the same for rows.
constexpr Run Inside(Wide x, std::int64_t w, std::int64_t size) {
    return MakeRun(-x, size - x, w);
}

// Byte offset of pixel (x, y) with (0, 0) at the top-left; the caller has clipped x and y.
constexpr std::int64_t Offset(const PixelBuffer& b, std::int64_t x, std::int64_t y) {
    return x * 3 + (b.height - 1 - y) * std::int64_t{b.stride()};
}

// Pixels of a row of `count` starting at byte `start` that fit before the end of the bytes; a
// buffer may be shorter than its width and height say.
constexpr std::int64_t FitsBefore(std::int64_t start, std::int64_t count, std::int64_t byteSize) {
    return std::clamp<std::int64_t>((byteSize - start) / 3, 0, count);
}

// Calls op(row pointer, pixel count) for the part of every row inside the buffer, bottom first.
template <class RowOp>
void ForEachRow(const PixelBuffer& b, int x, int y, int w, int h, RowOp op) {
    if (!Usable(b) || w <= 0 || h <= 0) return;
    const Run columns = Inside(x, w, b.width);
    const Run rows = Inside(y, h, b.height);
    if (columns.empty() || rows.empty()) return;
    for (std::int64_t j = rows.last - 1; j >= rows.first; --j) {
        const std::int64_t start = Offset(b, x + columns.first, y + j);
        const std::int64_t count = FitsBefore(start, columns.last - columns.first, b.byteSize);
        if (count > 0) op(b.bits + start, count);
    }
}

// Calls op(destination row, source row, pixel count) for the pixels of every row whose
// destination and source both lie inside their buffers, bottom row first.
template <class RowOp>
void ForEachRowPair(const PixelBuffer& dest, int x, int y, int w, int h, const PixelBuffer& source,
                    int sx, int sy, RowOp op) {
    if (!Usable(dest) || !Usable(source) || w <= 0 || h <= 0) return;
    const Run columns = Intersect(Inside(x, w, dest.width), Inside(sx, w, source.width));
    const Run rows = Intersect(Inside(y, h, dest.height), Inside(sy, h, source.height));
    if (columns.empty() || rows.empty()) return;
    for (std::int64_t j = rows.last - 1; j >= rows.first; --j) {
        const std::int64_t d = Offset(dest, x + columns.first, y + j);
        const std::int64_t s = Offset(source, sx + columns.first, sy + j);
        const std::int64_t count =
            std::min(FitsBefore(d, columns.last - columns.first, dest.byteSize),
                     FitsBefore(s, columns.last - columns.first, source.byteSize));
        if (count > 0) op(dest.bits + d, source.bits + s, count);
    }
}

}  // namespace dorimo::rowwalk
