#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/PixelBuffer.h"

namespace dorimo {

// A 64-bit coordinate brought into the range of a rectangle's fields.
inline int Saturated(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// std::clamp for bounds that may cross, as when a view is smaller than what it places: then the
// low bound wins, pinning the thing to the top-left.
constexpr int ClampLowWins(int value, int low, int high) {
    return std::max(low, std::min(value, high));
}

inline bool IsEmpty(const Rect& r) {
    return r.w <= 0 || r.h <= 0;
}

// The smallest rectangle holding both.
inline Rect UnionOf(const Rect& a, const Rect& b) {
    const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.w, b.x + b.w), bottom = std::max(a.y + a.h, b.y + b.h);
    return {left, top, right - left, bottom - top};
}

// The common part; empty (zero width or height) when they do not overlap.
inline Rect IntersectionOf(const Rect& a, const Rect& b) {
    const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.w, b.x + b.w), bottom = std::min(a.y + a.h, b.y + b.h);
    return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

}  // namespace dorimo
