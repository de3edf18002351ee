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

// The first picture row stored wholly within the bytes: a buffer shorter than its size says
// loses the rows that do not fit whole (the top ones, as rows are stored bottom-up).
constexpr std::int64_t FirstWholeRow(const PixelBuffer& b) {
    const std::int64_t rowBytes = std::int64_t{3} * b.width;
    if (b.byteSize < rowBytes) return b.height;
    const std::int64_t wholeRows = (b.byteSize - rowBytes) / b.stride() + 1;
    return std::max<std::int64_t>(0, b.height - wholeRows);
}

// The rows j in [0, h) of a rectangle at y that are stored wholly in the buffer.
constexpr Run RowsInside(const PixelBuffer& b, Wide y, std::int64_t h) {
    return MakeRun(FirstWholeRow(b) - y, b.height - y, h);
}

// Calls op(row pointer, pixel count) for the part of every row inside the buffer, bottom first.
template <class RowOp>
void ForEachRow(const PixelBuffer& b, int x, int y, int w, int h, RowOp op) {
    if (!Usable(b) || w <= 0 || h <= 0) return;
    const Run columns = Inside(x, w, b.width);
    const Run rows = RowsInside(b, y, h);
    if (columns.empty() || rows.empty()) return;
    for (std::int64_t j = rows.last - 1; j >= rows.first; --j) {
        op(b.bits + Offset(b, x + columns.first, y + j), columns.last - columns.first);
    }
}

// Calls op(destination row, source row, pixel count) for the pixels of every row whose
// destination and source both lie inside their buffers, bottom row first.
template <class RowOp>
void ForEachRowPair(const PixelBuffer& dest, int x, int y, int w, int h, const PixelBuffer& source,
                    int sx, int sy, RowOp op) {
    if (!Usable(dest) || !Usable(source) || w <= 0 || h <= 0) return;
    const Run columns = Intersect(Inside(x, w, dest.width), Inside(sx, w, source.width));
    const Run rows = Intersect(RowsInside(dest, y, h), RowsInside(source, sy, h));
    if (columns.empty() || rows.empty()) return;
    for (std::int64_t j = rows.last - 1; j >= rows.first; --j) {
        op(dest.bits + Offset(dest, x + columns.first, y + j),
           source.bits + Offset(source, sx + columns.first, sy + j), columns.last - columns.first);
    }
}

// For operations that treat every byte alike: calls op(bytes, byteCount) once for a rectangle
// of whole rows (the padding between them carries no meaning), else once per row.
template <class ByteOp>
void ForEachByteSpan(const PixelBuffer& b, int x, int y, int w, int h, ByteOp op) {
    if (!Usable(b) || w <= 0 || h <= 0) return;
    const Run columns = Inside(x, w, b.width);
    const Run rows = RowsInside(b, y, h);
    if (columns.empty() || rows.empty()) return;
    if (columns.last - columns.first == b.width) {
        const std::int64_t bytes =
            (rows.last - rows.first - 1) * std::int64_t{b.stride()} + 3 * b.width;
        return op(b.bits + Offset(b, 0, y + rows.last - 1), bytes);
    }
    ForEachRow(b, x, y, w, h, [&](std::uint8_t* row, std::int64_t pixels) { op(row, 3 * pixels); });
}

// The same for two buffers: calls op(destination bytes, source bytes, byteCount), in one span
// when both rectangles are whole rows of buffers with the same stride.
template <class ByteOp>
void ForEachByteSpanPair(const PixelBuffer& dest, int x, int y, int w, int h,
                         const PixelBuffer& source, int sx, int sy, ByteOp op) {
    if (!Usable(dest) || !Usable(source) || w <= 0 || h <= 0) return;
    const Run columns = Intersect(Inside(x, w, dest.width), Inside(sx, w, source.width));
    const Run rows = Intersect(RowsInside(dest, y, h), RowsInside(source, sy, h));
    if (columns.empty() || rows.empty()) return;
    const std::int64_t count = columns.last - columns.first;
    if (count == dest.width && count == source.width) {
        const std::int64_t bytes =
            (rows.last - rows.first - 1) * std::int64_t{dest.stride()} + 3 * count;
        return op(dest.bits + Offset(dest, 0, y + rows.last - 1),
                  source.bits + Offset(source, 0, sy + rows.last - 1), bytes);
    }
    ForEachRowPair(
        dest, x, y, w, h, source, sx, sy,
        [&](std::uint8_t* d, const std::uint8_t* s, std::int64_t pixels) { op(d, s, 3 * pixels); });
}

}  // namespace dorimo::rowwalk
