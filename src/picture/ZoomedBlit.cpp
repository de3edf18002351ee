#include <algorithm>
#include <cstring>

#include "picture/Raster.h"
#include "picture/RowWalk.h"

namespace dorimo {

using rowwalk::FloorDiv;
using rowwalk::FloorMod;
using rowwalk::Run;
using rowwalk::Wide;

namespace {

constexpr std::uint8_t kGridGrey = 0x50;

void FillPixels(std::uint8_t* p, std::int64_t count, const std::uint8_t* colour) {
    for (std::int64_t i = 0; i < count; ++i, p += 3) {
        p[0] = colour[0];
        p[1] = colour[1];
        p[2] = colour[2];
    }
}

// One destination row of blocks: `p` is the row's first pixel to draw, `src` the source pixel it
// shows and `phase` how far into that pixel's block it lies.
void DrawBlockRow(std::uint8_t* p, std::int64_t count, const std::uint8_t* src, std::int64_t phase,
                  std::int64_t zoom, bool grid) {
    const std::int64_t colouredPerBlock = grid ? zoom - 1 : zoom;
    for (;;) {
        const std::int64_t coloured = std::clamp<std::int64_t>(colouredPerBlock - phase, 0, count);
        FillPixels(p, coloured, src);
        p += 3 * coloured;
        count -= coloured;
        phase += coloured;
        if (count == 0) return;
        if (phase < zoom) {  // the block's grid column
            std::memset(p, kGridGrey, 3);
            p += 3;
            if (--count == 0) return;
        }
        phase = 0;
        src += 3;
    }
}

}  // namespace

void BlitZoomed(const PixelBuffer& dest, int x, int y, int w, int h, int ox, int oy,
                const PixelBuffer& source, int sx, int sy, int zoom) {
    if (!rowwalk::Usable(dest) || !rowwalk::Usable(source) || w <= 0 || h <= 0 || zoom <= 0) {
        return;
    }
    const bool grid = zoom >= 8;
    const Wide z = zoom;
    // Column i shows source column sx + floor((ox + i) / z): it lies in the source for i in
    // [-sx × z - ox, (width - sx) × z - ox); rows alike.
    const Run columns = rowwalk::Intersect(
        rowwalk::Inside(x, w, dest.width),
        rowwalk::MakeRun(-Wide{sx} * z - ox, (source.width - Wide{sx}) * z - ox, w));
    const Run rows =
        rowwalk::Intersect(rowwalk::RowsInside(dest, y, h),
                           rowwalk::MakeRun((rowwalk::FirstWholeRow(source) - sy) * z - oy,
                                            (source.height - Wide{sy}) * z - oy, h));
    if (columns.empty() || rows.empty()) return;

    const Wide firstColumn = Wide{ox} + columns.first;
    const std::int64_t sourceColumn = static_cast<std::int64_t>(sx + FloorDiv(firstColumn, z));
    const std::int64_t firstPhase = static_cast<std::int64_t>(FloorMod(firstColumn, z));
    const std::int64_t count = columns.last - columns.first;

    // Walking up from the bottom row: its source row and how far into that row's block it lies.
    const Wide bottomPosition = Wide{oy} + rows.last - 1;
    std::int64_t sourceRow = static_cast<std::int64_t>(sy + FloorDiv(bottomPosition, z));
    std::int64_t rowPhase = static_cast<std::int64_t>(FloorMod(bottomPosition, z));
    const std::size_t bytes = static_cast<std::size_t>(3 * count);
    // Rows of one block look alike: after drawing one, the next ones are copies of it.
    const std::uint8_t* lastDrawn = nullptr;
    std::int64_t lastSourceRow = -1;
    for (std::int64_t j = rows.last - 1; j >= rows.first; --j) {
        std::uint8_t* p = dest.bits + rowwalk::Offset(dest, x + columns.first, y + j);
        if (grid && rowPhase == zoom - 1) {
            std::memset(p, kGridGrey, bytes);
        } else if (lastDrawn != nullptr && sourceRow == lastSourceRow) {
            std::memcpy(p, lastDrawn, bytes);
        } else {
            DrawBlockRow(p, count, source.bits + rowwalk::Offset(source, sourceColumn, sourceRow),
                         firstPhase, zoom, grid);
            lastDrawn = p;
            lastSourceRow = sourceRow;
        }
        if (--rowPhase < 0) {
            rowPhase = zoom - 1;
            --sourceRow;
        }
    }
}

}  // namespace dorimo
