#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "picture/FloodFill.h"
#include "platform/PixelBuffer.h"

// The fill region found by repeated sweeps over a mask (no queue, no recursion): rows up from
// the seed, rows down, columns left, columns right, each scanned both ways, until a whole round
// marks nothing new. It is the yardstick FloodFillSpans must match and beat.
namespace dorimo::sweepfill {

inline constexpr std::uint8_t kInRegion = 0;
inline constexpr std::uint8_t kOutside = 255;

// The mask of the region, row-major top-down; empty when the seed is outside the picture.
inline std::vector<std::uint8_t> SweepFillMask(const PixelBuffer& picture, int sx, int sy,
                                               int tolerance) {
    const int w = picture.width, h = picture.height;
    if (sx < 0 || sy < 0 || sx >= w || sy >= h) return {};
    auto pixel = [&](int x, int y) { return picture.bits + picture.OffsetOf(x, y); };
    const std::uint8_t* seed = pixel(sx, sy);
    auto similar = [&](int x, int y) {
        const std::uint8_t* p = pixel(x, y);
        const int sum =
            std::abs(p[0] - seed[0]) + std::abs(p[1] - seed[1]) + std::abs(p[2] - seed[2]);
        return sum == 0 || sum < tolerance;
    };
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(w) * h, kOutside);
    auto marked = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && mask[std::size_t(y) * w + x] == kInRegion;
    };
    mask[std::size_t(sy) * w + sx] = kInRegion;
    bool changed = true;
    auto visit = [&](int x, int y) {
        if (!marked(x, y) && similar(x, y) &&
            (marked(x - 1, y) || marked(x + 1, y) || marked(x, y - 1) || marked(x, y + 1))) {
            mask[std::size_t(y) * w + x] = kInRegion;
            changed = true;
        }
    };
    auto sweepRow = [&](int y) {
        for (int x = 0; x < w; ++x) visit(x, y);
        for (int x = w - 1; x >= 0; --x) visit(x, y);
    };
    auto sweepColumn = [&](int x) {
        for (int y = h - 1; y >= 0; --y) visit(x, y);
        for (int y = 0; y < h; ++y) visit(x, y);
    };
    while (changed) {
        changed = false;
        for (int y = sy; y >= 0; --y) sweepRow(y);
        for (int y = sy + 1; y < h; ++y) sweepRow(y);
        for (int x = sx; x >= 0; --x) sweepColumn(x);
        for (int x = sx + 1; x < w; ++x) sweepColumn(x);
    }
    return mask;
}

// The same form for a list of spans.
inline std::vector<std::uint8_t> MaskOfSpans(const std::vector<FillSpan>& spans, int w, int h) {
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(w) * h, kOutside);
    for (const FillSpan& s : spans) {
        for (int x = s.x0; x < s.x1; ++x) mask[std::size_t(s.y) * w + x] = kInRegion;
    }
    return mask;
}

}  // namespace dorimo::sweepfill
