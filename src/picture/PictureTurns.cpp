#include "picture/PictureTurns.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

namespace {

// The scalar way, pixel by pixel: target pixel (x, y) for x in [x0, x1) of rows [y0, y1).
// Turned right, target pixel (x, y) is source pixel (y, h − 1 − x): target row y reads source
// column y, from the bottom row of memory upwards. Turned left it is source pixel
// (w − 1 − y, x): column w − 1 − y, from the top row down.
void TurnPixels(const PixelBuffer& source, const PixelBuffer& target, bool right, int x0, int x1,
                int y0, int y1) {
    const std::int64_t stride = source.stride();
    const std::int64_t step = right ? stride : -stride;
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* from = right ? source.bits + std::int64_t{y} * 3 + x0 * step
                                         : source.bits + std::int64_t{source.width - 1 - y} * 3 +
                                               (source.height - 1 - std::int64_t{x0}) * stride;
        std::uint8_t* to = target.bits + target.OffsetOf(x0, y);
        for (int x = x0; x < x1; ++x, from += step, to += 3) std::memcpy(to, from, 3);
    }
}

#if defined(__x86_64__)
// Four by four pixels at a time: four source rows of four pixels are widened to four bytes a
// pixel, transposed as 32-bit lanes, and narrowed back into four target rows. The blocks go in
// tiles of kTile × kTile pixels, so that a tile's source and target rows stay in the cache and
// their pages in the translation buffer while it is done: walking a whole column of the source
// would find each row on a page of its own.
constexpr int kTileColumns = 8;  // target columns: source rows
constexpr int kTileRows = 256;   // target rows: source columns
__attribute__((target("ssse3"))) void TurnBlocks(const PixelBuffer& source,
                                                 const PixelBuffer& target, bool right) {
    const __m128i widen = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i narrow = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    const std::int64_t stride = source.stride(), size = stride * source.height;
    const int width = target.width & ~3, height = target.height & ~3;
    // Sixteen bytes from `offset`, or the twelve there when sixteen would leave the source.
    const auto load = [&](std::int64_t offset) {
        if (offset + 16 <= size) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(source.bits + offset));
        }
        alignas(16) std::uint8_t twelve[16] = {};
        std::memcpy(twelve, source.bits + offset, 12);
        return _mm_load_si128(reinterpret_cast<const __m128i*>(twelve));
    };
    for (int y0 = 0; y0 < height; y0 += kTileRows) {
        const int y1 = std::min(y0 + kTileRows, height);
        for (int x0 = 0; x0 < width; x0 += kTileColumns) {
            const int x1 = std::min(x0 + kTileColumns, width);
            // The next tile's source rows and target rows, asked for while this one is done:
            // walking across rows, the processor's own prefetching finds no stream to follow.
            if (x1 < width) {
                for (int k = 0; k < kTileColumns && x1 + k < width; ++k) {
                    const std::int64_t row = right ? x1 + k : source.height - 1 - (x1 + k);
                    const std::uint8_t* at = source.bits + row * stride +
                                             (right ? y0 : source.width - y1) * std::int64_t{3};
                    for (int b = 0; b < (y1 - y0) * 3; b += 64) _mm_prefetch(at + b, _MM_HINT_T0);
                }
                for (int y = y0; y < y1; ++y) {
                    _mm_prefetch(target.bits + target.OffsetOf(x1, y), _MM_HINT_T0);
                    _mm_prefetch(target.bits + target.OffsetOf(x1, y) + 64, _MM_HINT_T0);
                }
            }
            for (int y = y0; y < y1; y += 4) {
                for (int x = x0; x < x1; x += 4) {
                    // Sixteen bytes may be stored while the target row has two more pixels after
                    // these four (later blocks write them); else twelve.
                    const bool wideStore = x + 6 <= target.width;
                    __m128i rows[4];
                    for (int k = 0; k < 4; ++k) {
                        // Right: memory row x + k, columns y to y + 3. Left: memory row
                        // h − 1 − x − k, columns w − 4 − y to w − 1 − y, in reverse lane order.
                        const std::int64_t offset =
                            right ? std::int64_t{x + k} * stride + std::int64_t{y} * 3
                                  : (source.height - 1 - std::int64_t{x} - k) * stride +
                                        (source.width - 4 - std::int64_t{y}) * 3;
                        rows[k] = _mm_shuffle_epi8(load(offset), widen);
                    }
                    const __m128i t0 = _mm_unpacklo_epi32(rows[0], rows[1]);
                    const __m128i t1 = _mm_unpacklo_epi32(rows[2], rows[3]);
                    const __m128i t2 = _mm_unpackhi_epi32(rows[0], rows[1]);
                    const __m128i t3 = _mm_unpackhi_epi32(rows[2], rows[3]);
                    const __m128i columns[4] = {
                        _mm_unpacklo_epi64(t0, t1), _mm_unpackhi_epi64(t0, t1),
                        _mm_unpacklo_epi64(t2, t3), _mm_unpackhi_epi64(t2, t3)};
                    for (int j = 0; j < 4; ++j) {
                        const __m128i out = _mm_shuffle_epi8(columns[right ? j : 3 - j], narrow);
                        std::uint8_t* to = target.bits + target.OffsetOf(x, y + j);
                        if (wideStore) {
                            _mm_storeu_si128(reinterpret_cast<__m128i*>(to), out);
                        } else {
                            _mm_storel_epi64(reinterpret_cast<__m128i*>(to), out);
                            const std::int32_t tail = _mm_cvtsi128_si32(_mm_srli_si128(out, 8));
                            std::memcpy(to + 8, &tail, 4);
                        }
                    }
                }
            }
        }
    }
    // The columns and rows left over from whole blocks.
    TurnPixels(source, target, right, width, target.width, 0, target.height);
    TurnPixels(source, target, right, 0, width, height, target.height);
}
#endif

}  // namespace

void TurnQuarter(const PixelBuffer& source, const PixelBuffer& target, Turn turn) {
    if (target.width != source.height || target.height != source.width) return;
    const bool right = turn == Turn::Right;
#if defined(__x86_64__)
    if (__builtin_cpu_supports("ssse3")) return TurnBlocks(source, target, right);
#endif
    TurnPixels(source, target, right, 0, target.width, 0, target.height);
}

void Flip(const PixelBuffer& buffer, Turn turn) {
    const std::int64_t stride = buffer.stride();
    if (turn == Turn::UpsideDown) {
        const std::size_t row = std::size_t(buffer.width) * 3;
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
    return picture.ExchangeSurface(turned);
}

}  // namespace dorimo
