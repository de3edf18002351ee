#include "pens/PenStamp.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "picture/Blend.h"
#include "picture/RowWalk.h"

namespace dorimo {
namespace {

constexpr int kSide = PenTip::kSide;

// The pixel the tip's cell (0, 0) falls on, or false when no cell can reach the target (which
// also keeps huge or undefined coordinates from being converted to integers).
bool Origin(const PixelBuffer& target, float x, float y, int& ox, int& oy) {
    if (!rowwalk::Usable(target)) return false;
    const float left = x - PenTip::kCentre;
    const float top = y - PenTip::kCentre;
    if (!(left > -kSide - 1.0f && left < target.width + 1.0f && top > -kSide - 1.0f &&
          top < target.height + 1.0f)) {
        return false;
    }
    ox = static_cast<int>(left);  // truncation toward zero
    oy = static_cast<int>(top);
    return true;
}

// The part of the tip's rows [firstRow, lastRow] and columns [firstCol, lastCol] that falls
// wholly inside the target.
struct TipRows {
    int firstRow, lastRow, firstCol, lastCol;
    bool empty() const { return firstRow > lastRow || firstCol > lastCol; }
};

TipRows Inside(const PixelBuffer& target, int ox, int oy, int firstRow, int lastRow, int firstCol,
               int lastCol) {
    return {static_cast<int>(std::max<std::int64_t>(firstRow, rowwalk::FirstWholeRow(target) - oy)),
            std::min(lastRow, target.height - 1 - oy), std::max(firstCol, -ox),
            std::min(lastCol, target.width - 1 - ox)};
}

// Calls paint(first pixel, row, first column, count) for the part of each tip row in
// [firstRow, lastRow] × [firstCol, lastCol] that falls wholly inside the target.
template <class PaintRow>
void ForTipRowsInside(const PixelBuffer& target, int ox, int oy, int firstRow, int lastRow,
                      int firstCol, int lastCol, PaintRow paint) {
    const TipRows rows = Inside(target, ox, oy, firstRow, lastRow, firstCol, lastCol);
    if (rows.firstCol > rows.lastCol) return;
    for (int row = rows.firstRow; row <= rows.lastRow; ++row) {
        paint(target.bits + rowwalk::Offset(target, ox + rows.firstCol, oy + row), row,
              rows.firstCol, rows.lastCol - rows.firstCol + 1);
    }
}

// A blend prepared for one weight, laid out as the row bytes it spreads to: trunc(colour × a /
// 255) for blue, green and red, and 255 − a three times (the fourth byte of each is overwritten
// by the next pixel's).
struct Ink {
    std::uint32_t add;
    std::uint32_t keep;
};

Ink InkFor(COLORREF colour, int alpha) {
    const auto a = static_cast<std::uint8_t>(alpha);
    const std::uint32_t add = ScaleByte(BlueOf(colour), a) | ScaleByte(GreenOf(colour), a) << 8 |
                              ScaleByte(RedOf(colour), a) << 16;
    return {add, (255u - a) * 0x010101u};
}

// The rows of the tip a stamp reaches inside the target: a spill lands one cell past the last
// row (column) of a run, inside the grid only.
TipRows StampedRows(const PixelBuffer& target, const PreparedTip& tip, int ox, int oy,
                    PreparedTip::Axis axis) {
    const bool vertical = axis == PreparedTip::kVertical;
    return Inside(target, ox, oy, tip.firstRow,
                  std::min(tip.lastRow + (vertical ? 1 : 0), kSide - 1), tip.firstCol,
                  std::min(tip.lastCol + (vertical ? 0 : 1), kSide - 1));
}

void StampRowsPlain(const PixelBuffer& target, const PreparedTip& tip, int ox, int oy,
                    const TipRows& rows, COLORREF colour, int fraction, PreparedTip::Axis axis) {
    const int weightCount = tip.WeightCount();
    Ink inks[1 + 2 * 256];
    inks[0] = InkFor(colour, 0);  // leaves the pixel as it is
    for (int k = 0; k < weightCount; ++k) {
        const StampWeights w = WeightsFor(tip.WeightAt(k), fraction);
        inks[1 + k] = InkFor(colour, w.main);
        inks[1 + weightCount + k] = InkFor(colour, w.spill);
    }
    const int count = rows.lastCol - rows.firstCol + 1;
    for (int row = rows.firstRow; row <= rows.lastRow; ++row) {
        // Spread the row's inks over its bytes, then blend them all at once.
        std::uint8_t add[3 * kSide + 1], keep[3 * kSide + 1];
        const std::uint16_t* code = &tip.Code(axis, row, rows.firstCol);
        for (int i = 0; i < count; ++i) {
            const Ink& ink = inks[code[i]];
            std::memcpy(add + 3 * i, &ink.add, 4);
            std::memcpy(keep + 3 * i, &ink.keep, 4);
        }
        BlendBytes(target.bits + rowwalk::Offset(target, ox + rows.firstCol, oy + row), add, keep,
                   3 * count);
    }
}

#if defined(__x86_64__)
#define DORIMO_STAMP_SSSE3 1

// 16-bit lanes of trunc(a × b / 255), as ScaleByte: (a × b + 1) × 257 / 65536.
__attribute__((target("ssse3"))) inline __m128i ScaleLanes(__m128i a, __m128i b) {
    const __m128i product = _mm_add_epi16(_mm_mullo_epi16(a, b), _mm_set1_epi16(1));
    return _mm_mulhi_epu16(product, _mm_set1_epi16(257));
}

// 16-bit lanes of the spill of weights a (0 to 255) at |fraction| m (0 to 999): trunc(a × m /
// 1020), which is WeightsFor's trunc(trunc(a × m / 255) / 4); a × m takes 18 bits, a × m / 4
// 16, and trunc(y / 255) for y below 65535 is (y + 1) × 257 / 65536.
__attribute__((target("ssse3"))) inline __m128i SpillLanes(__m128i a, __m128i m) {
    const __m128i quarter = _mm_or_si128(_mm_srli_epi16(_mm_mullo_epi16(a, m), 2),
                                         _mm_slli_epi16(_mm_mulhi_epu16(a, m), 14));
    return _mm_mulhi_epu16(_mm_add_epi16(quarter, _mm_set1_epi16(1)), _mm_set1_epi16(257));
}

// The weights of 16 cells: own − spill(own) for a cell with a weight, else the spill of the
// cell before it; `lanes` keeps the cells inside the row.
__attribute__((target("ssse3"))) inline __m128i AlphaOf(const std::uint8_t* levels,
                                                        const std::uint8_t* owns, __m128i lanes,
                                                        __m128i m, bool lowHalfOnly) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i level = _mm_loadu_si128(reinterpret_cast<const __m128i*>(levels));
    const __m128i own = _mm_loadu_si128(reinterpret_cast<const __m128i*>(owns));
    const __m128i spillLow = SpillLanes(_mm_unpacklo_epi8(level, zero), m);
    const __m128i spillHigh = lowHalfOnly ? zero : SpillLanes(_mm_unpackhi_epi8(level, zero), m);
    const __m128i spill = _mm_packus_epi16(spillLow, spillHigh);
    const __m128i kept = _mm_sub_epi8(level, spill);
    const __m128i alpha = _mm_or_si128(_mm_and_si128(own, kept), _mm_andnot_si128(own, spill));
    return _mm_and_si128(alpha, lanes);
}

// 16 row bytes blended: alpha holds the weights of the pixels the bytes belong to, spread by
// `spread`; colourLow and colourHigh the colour byte of each byte as 16-bit lanes.
__attribute__((target("ssse3"))) inline void BlendChunk(std::uint8_t* bytes, __m128i alpha,
                                                        __m128i spread, __m128i colourLow,
                                                        __m128i colourHigh) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i a = _mm_shuffle_epi8(alpha, spread);
    const __m128i aLow = _mm_unpacklo_epi8(a, zero), aHigh = _mm_unpackhi_epi8(a, zero);
    const __m128i low =
        _mm_add_epi16(ScaleLanes(colourLow, aLow),
                      ScaleLanes(_mm_unpacklo_epi8(old, zero), _mm_sub_epi16(full, aLow)));
    const __m128i high =
        _mm_add_epi16(ScaleLanes(colourHigh, aHigh),
                      ScaleLanes(_mm_unpackhi_epi8(old, zero), _mm_sub_epi16(full, aHigh)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes), _mm_packus_epi16(low, high));
}

// 0xFF for lanes i < n when loaded from kLaneMask + 32 − n (lanes 16 + i from kLaneMask + 48 − n).
alignas(16) constexpr std::uint8_t kLaneMask[64] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// Each row's pixels as 16 bytes at a time: 16 pixel weights are spread over 48 bytes by three
// shuffles, byte b of chunk k taking the weight of pixel (16k + b) / 3. A chunk's bytes past
// the row get weight 0, which leaves them as they are, so a chunk may reach past the row's end
// into the rest of the buffer; only the last bytes of the buffer are blended one by one.
__attribute__((target("ssse3"), always_inline)) inline void StampRowsVector(
    const PixelBuffer& target, const PreparedTip& tip, int ox, int oy, const TipRows& rows,
    COLORREF colour, int fraction, PreparedTip::Axis axis) {
    const __m128i zero = _mm_setzero_si128();
    __m128i spread[3], colourLow[3], colourHigh[3];
    const std::uint8_t components[3] = {BlueOf(colour), GreenOf(colour), RedOf(colour)};
    for (int k = 0; k < 3; ++k) {
        alignas(16) std::uint8_t pixelOf[16], colourOf[16];
        for (int b = 0; b < 16; ++b) {
            pixelOf[b] = static_cast<std::uint8_t>((16 * k + b) / 3);
            colourOf[b] = components[(16 * k + b) % 3];
        }
        spread[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(pixelOf));
        const __m128i bytes = _mm_load_si128(reinterpret_cast<const __m128i*>(colourOf));
        colourLow[k] = _mm_unpacklo_epi8(bytes, zero);
        colourHigh[k] = _mm_unpackhi_epi8(bytes, zero);
    }
    const __m128i m = _mm_set1_epi16(static_cast<short>(std::abs(fraction)));
    const int count = rows.lastCol - rows.firstCol + 1;
    const int byteCount = 3 * count;
    const __m128i lanes0 =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(kLaneMask + 32 - count));
    const __m128i lanes1 =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(kLaneMask + 48 - count));
    const std::uint8_t* end = target.bits + target.byteSize;
    // The rows lie a stride apart, each on new cache lines: ask for them all before the first.
    for (int row = rows.firstRow; row <= rows.lastRow; ++row) {
        const std::uint8_t* bytes =
            target.bits + rowwalk::Offset(target, ox + rows.firstCol, oy + row);
        _mm_prefetch(reinterpret_cast<const char*>(bytes), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(bytes + byteCount - 1), _MM_HINT_T0);
    }
    for (int row = rows.firstRow; row <= rows.lastRow; ++row) {
        std::uint8_t* bytes = target.bits + rowwalk::Offset(target, ox + rows.firstCol, oy + row);
        const std::uint8_t* levels = tip.Levels(axis, row) + rows.firstCol;
        const std::uint8_t* owns = tip.Owns(axis, row) + rows.firstCol;
        const __m128i alpha[2] = {AlphaOf(levels, owns, lanes0, m, false),
                                  AlphaOf(levels + 16, owns + 16, lanes1, m, true)};
        for (int k = 0; 16 * k < byteCount; ++k) {
            std::uint8_t* chunk = bytes + 16 * k;
            if (end - chunk < 16) {
                alignas(16) std::uint8_t weights[32];
                _mm_store_si128(reinterpret_cast<__m128i*>(weights), alpha[0]);
                _mm_store_si128(reinterpret_cast<__m128i*>(weights + 16), alpha[1]);
                for (int i = 16 * k; i < byteCount; ++i) {
                    bytes[i] = BlendByte(bytes[i], components[i % 3], weights[i / 3]);
                }
                break;
            }
            BlendChunk(chunk, alpha[k / 3], spread[k % 3], colourLow[k % 3], colourHigh[k % 3]);
        }
    }
}

__attribute__((target("ssse3"))) void StampRowsSsse3(const PixelBuffer& target,
                                                     const PreparedTip& tip, int ox, int oy,
                                                     const TipRows& rows, COLORREF colour,
                                                     int fraction, PreparedTip::Axis axis) {
    StampRowsVector(target, tip, ox, oy, rows, colour, fraction, axis);
}

// AVX2's 16-bit lanes of trunc(a × b / 255), and of the spill of weights a at |fraction| m: as
// ScaleLanes and SpillLanes above, 16 lanes at a time.
__attribute__((target("avx2"))) inline __m256i ScaleLanes32(__m256i a, __m256i b) {
    const __m256i product = _mm256_add_epi16(_mm256_mullo_epi16(a, b), _mm256_set1_epi16(1));
    return _mm256_mulhi_epu16(product, _mm256_set1_epi16(257));
}
__attribute__((target("avx2"))) inline __m256i SpillLanes32(__m256i a, __m256i m) {
    const __m256i quarter = _mm256_or_si256(_mm256_srli_epi16(_mm256_mullo_epi16(a, m), 2),
                                            _mm256_slli_epi16(_mm256_mulhi_epu16(a, m), 14));
    return _mm256_mulhi_epu16(_mm256_add_epi16(quarter, _mm256_set1_epi16(1)),
                              _mm256_set1_epi16(257));
}

// Which pixel of a row each byte of its two 32-byte chunks belongs to, as an index into the
// 16 weights of the 128-bit lane the shuffle reads: the first chunk (pixels 0 to 10) reads the
// row's first 16 weights in both lanes, the second (pixels 10 to 21) its first 16 weights in the
// low lane and the next 16 in the high lane.
constexpr std::array<std::uint8_t, 32> SpreadOf(int chunk) {
    std::array<std::uint8_t, 32> spread{};
    for (int b = 0; b < 32; ++b) {
        const int pixel = (32 * chunk + b) / 3;
        spread[b] = static_cast<std::uint8_t>(chunk == 1 && b >= 16 ? pixel - 16 : pixel);
    }
    return spread;
}
// Which colour byte (blue 0, green 1, red 2) each byte of the two chunks takes.
constexpr std::array<std::uint8_t, 32> ComponentOf(int chunk) {
    std::array<std::uint8_t, 32> component{};
    for (int b = 0; b < 32; ++b) component[b] = static_cast<std::uint8_t>((32 * chunk + b) % 3);
    return component;
}
alignas(32) constexpr std::array<std::uint8_t, 32> kSpread[2] = {SpreadOf(0), SpreadOf(1)};
alignas(32) constexpr std::array<std::uint8_t, 32> kComponent[2] = {ComponentOf(0), ComponentOf(1)};

// 32 row bytes blended with weights a (one per byte), colour bytes split into 16-bit lanes.
__attribute__((target("avx2"))) inline void BlendChunk32(std::uint8_t* bytes, __m256i a,
                                                         __m256i colourLow, __m256i colourHigh) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i full = _mm256_set1_epi16(255);
    const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
    const __m256i aLow = _mm256_unpacklo_epi8(a, zero), aHigh = _mm256_unpackhi_epi8(a, zero);
    const __m256i low = _mm256_add_epi16(
        ScaleLanes32(colourLow, aLow),
        ScaleLanes32(_mm256_unpacklo_epi8(old, zero), _mm256_sub_epi16(full, aLow)));
    const __m256i high = _mm256_add_epi16(
        ScaleLanes32(colourHigh, aHigh),
        ScaleLanes32(_mm256_unpackhi_epi8(old, zero), _mm256_sub_epi16(full, aHigh)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(bytes), _mm256_packus_epi16(low, high));
}

// Each row as one or two chunks of 32 bytes (a row has at most 19 pixels, 57 bytes), over the
// part of the row the tip's cells reach: the weights of the row's 32 cells worked out at once,
// then spread over the chunks' bytes by one shuffle each. As in the 16-byte way, bytes past the
// row get weight 0 and stay as they are, and only a chunk reaching past the buffer's end is
// blended byte by byte.
__attribute__((target("avx2"))) void StampRowsAvx2(const PixelBuffer& target,
                                                   const PreparedTip& tip, int ox, int oy,
                                                   const TipRows& rows, COLORREF colour,
                                                   int fraction, PreparedTip::Axis axis) {
    const __m256i zero = _mm256_setzero_si256();
    const std::uint8_t components[3] = {BlueOf(colour), GreenOf(colour), RedOf(colour)};
    const __m256i bgr = _mm256_set1_epi32(
        static_cast<int>(components[0] | components[1] << 8 | components[2] << 16));
    __m256i spread[2], colourLow[2], colourHigh[2];
    for (int k = 0; k < 2; ++k) {
        spread[k] = _mm256_load_si256(reinterpret_cast<const __m256i*>(kSpread[k].data()));
        const __m256i bytes = _mm256_shuffle_epi8(
            bgr, _mm256_load_si256(reinterpret_cast<const __m256i*>(kComponent[k].data())));
        colourLow[k] = _mm256_unpacklo_epi8(bytes, zero);
        colourHigh[k] = _mm256_unpackhi_epi8(bytes, zero);
    }
    const __m256i m = _mm256_set1_epi16(static_cast<short>(std::abs(fraction)));
    const std::uint8_t* end = target.bits + target.byteSize;
    for (int row = rows.firstRow; row <= rows.lastRow; ++row) {
        const std::uint8_t* bytes =
            target.bits + rowwalk::Offset(target, ox + rows.firstCol, oy + row);
        _mm_prefetch(reinterpret_cast<const char*>(bytes), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(bytes + 3 * (rows.lastCol - rows.firstCol)),
                     _MM_HINT_T0);
    }
    for (int row = rows.firstRow; row <= rows.lastRow; ++row) {
        const int first = std::max(rows.firstCol, tip.FirstCell(axis, row));
        const int count = std::min(rows.lastCol, tip.LastCell(axis, row)) - first + 1;
        if (count <= 0) continue;
        std::uint8_t* bytes = target.bits + rowwalk::Offset(target, ox + first, oy + row);
        const __m256i level =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(tip.Levels(axis, row) + first));
        const __m256i own =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(tip.Owns(axis, row) + first));
        const __m256i spill =
            _mm256_packus_epi16(SpillLanes32(_mm256_unpacklo_epi8(level, zero), m),
                                SpillLanes32(_mm256_unpackhi_epi8(level, zero), m));
        const __m256i kept = _mm256_sub_epi8(level, spill);
        const __m256i inRow =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kLaneMask + 32 - count));
        const __m256i alpha = _mm256_and_si256(
            _mm256_or_si256(_mm256_and_si256(own, kept), _mm256_andnot_si256(own, spill)), inRow);
        const __m256i sources[2] = {_mm256_permute4x64_epi64(alpha, 0x44), alpha};
        const int byteCount = 3 * count;
        for (int k = 0; 32 * k < byteCount; ++k) {
            std::uint8_t* chunk = bytes + 32 * k;
            if (end - chunk < 32) {
                alignas(32) std::uint8_t weights[32];
                _mm256_store_si256(reinterpret_cast<__m256i*>(weights), alpha);
                for (int i = 32 * k; i < byteCount; ++i) {
                    bytes[i] = BlendByte(bytes[i], components[i % 3], weights[i / 3]);
                }
                break;
            }
            BlendChunk32(chunk, _mm256_shuffle_epi8(sources[k], spread[k]), colourLow[k],
                         colourHigh[k]);
        }
    }
}
#endif

}  // namespace

PreparedTip::PreparedTip(const PenTip& tip, int density) {
    const int d = std::clamp(density, 0, 255);
    std::int16_t numberOf[256];
    std::fill(std::begin(numberOf), std::end(numberOf), std::int16_t{-1});
    std::uint16_t weightNumber[PenTip::kCells];
    for (int i = 0; i < PenTip::kCells; ++i) {
        if (tip.p[i] == 0) continue;
        const int a = CellWeight(tip.p[i], d);
        if (numberOf[a] < 0) {
            numberOf[a] = static_cast<std::int16_t>(weightCount_);
            weights_[weightCount_++] = static_cast<std::uint8_t>(a);
        }
        weightNumber[i] = static_cast<std::uint16_t>(numberOf[a]);
        firstRow = std::min(firstRow, i / kSide);
        lastRow = std::max(lastRow, i / kSide);
        firstCol = std::min(firstCol, i % kSide);
        lastCol = std::max(lastCol, i % kSide);
    }
    for (const Axis axis : {kVertical, kHorizontal}) {
        std::fill(std::begin(firstCell_[axis]), std::end(firstCell_[axis]), std::int8_t{kSide});
        std::fill(std::begin(lastCell_[axis]), std::end(lastCell_[axis]), std::int8_t{-1});
    }
    for (int row = 0; row < kSide; ++row) {
        for (int col = 0; col < kSide; ++col) {
            const int i = row * kSide + col;
            const auto codeAfter = [&](bool hasBefore, int before) -> std::uint16_t {
                if (tip.p[i] != 0) return static_cast<std::uint16_t>(1 + weightNumber[i]);
                if (hasBefore && tip.p[before] != 0) {
                    return static_cast<std::uint16_t>(1 + weightCount_ + weightNumber[before]);
                }
                return 0;
            };
            code_[kVertical][i] = codeAfter(row > 0, i - kSide);
            code_[kHorizontal][i] = codeAfter(col > 0, i - 1);
            for (const Axis axis : {kVertical, kHorizontal}) {
                const std::uint16_t code = code_[axis][i];
                const int cell = row * kRowBytes + col;
                if (code == 0) continue;
                firstCell_[axis][row] = std::min<std::int8_t>(firstCell_[axis][row], col);
                lastCell_[axis][row] = static_cast<std::int8_t>(col);
                const bool own = code <= weightCount_;
                level_[axis][cell] = weights_[own ? code - 1 : code - 1 - weightCount_];
                own_[axis][cell] = own ? 255 : 0;
            }
        }
    }
}

int FractionOf(float coordinate) {
    if (!(std::fabs(coordinate) < 1e15f)) return 0;
    return static_cast<int>(static_cast<std::int64_t>(coordinate * 1000.0f) % 1000);
}

int CellWeight(int value, int density) {
    return value == 255
               ? density
               : ScaleByte(static_cast<std::uint8_t>(density), static_cast<std::uint8_t>(value));
}

void StampSolid(const PixelBuffer& target, const PenTip& tip, float x, float y, COLORREF colour) {
    int ox = 0, oy = 0;
    if (!Origin(target, x, y, ox, oy)) return;
    ForTipRowsInside(target, ox, oy, 0, kSide - 1, 0, kSide - 1,
                     [&](std::uint8_t* pixel, int row, int col, int count) {
                         for (int i = 0; i < count; ++i, pixel += 3) {
                             if (tip.At(row, col + i) == 0) continue;
                             pixel[0] = BlueOf(colour);
                             pixel[1] = GreenOf(colour);
                             pixel[2] = RedOf(colour);
                         }
                     });
}

bool Available(StampRows rows) {
#ifdef DORIMO_STAMP_SSSE3
    __builtin_cpu_init();
    static const bool ssse3 = __builtin_cpu_supports("ssse3") != 0;
    static const bool avx2 = __builtin_cpu_supports("avx2") != 0;
    return rows == StampRows::kPlain || (rows == StampRows::kSsse3 && ssse3) ||
           (rows == StampRows::kAvx2 && avx2);
#else
    return rows == StampRows::kPlain;
#endif
}

void StampFraction(const PixelBuffer& target, const PreparedTip& tip, float x, float y,
                   COLORREF colour, PreparedTip::Axis axis, StampRows rows) {
    int ox = 0, oy = 0;
    if (tip.firstRow > tip.lastRow || !Origin(target, x, y, ox, oy)) return;
    const TipRows stamped = StampedRows(target, tip, ox, oy, axis);
    if (stamped.empty()) return;
    const int fraction = FractionOf(axis == PreparedTip::kVertical ? y : x);
#ifdef DORIMO_STAMP_SSSE3
    if (rows == StampRows::kAvx2) {
        return StampRowsAvx2(target, tip, ox, oy, stamped, colour, fraction, axis);
    }
    if (rows == StampRows::kSsse3) {
        return StampRowsSsse3(target, tip, ox, oy, stamped, colour, fraction, axis);
    }
#endif
    StampRowsPlain(target, tip, ox, oy, stamped, colour, fraction, axis);
}

namespace {
StampRows BestRows() {
    static const StampRows best = Available(StampRows::kAvx2)    ? StampRows::kAvx2
                                  : Available(StampRows::kSsse3) ? StampRows::kSsse3
                                                                 : StampRows::kPlain;
    return best;
}
}  // namespace

void StampVerticalFraction(const PixelBuffer& target, const PreparedTip& tip, float x, float y,
                           COLORREF colour) {
    StampFraction(target, tip, x, y, colour, PreparedTip::kVertical, BestRows());
}

void StampHorizontalFraction(const PixelBuffer& target, const PreparedTip& tip, float x, float y,
                             COLORREF colour) {
    StampFraction(target, tip, x, y, colour, PreparedTip::kHorizontal, BestRows());
}

}  // namespace dorimo
