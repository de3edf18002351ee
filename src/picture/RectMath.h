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

// Where a picture of `picture`'s size goes when it is scaled down to fit in `area` (at the
// area's top-left): the largest size of its proportions (whole pixels, at least one) that the
// area holds, centred in the other direction. A picture that fits already keeps its size.
inline Rect FitInside(Extent picture, Extent area) {
    if (picture.w <= 0 || picture.h <= 0 || area.w <= 0 || area.h <= 0) return {};
    std::int64_t w = picture.w, h = picture.h;
    if (w > area.w || h > area.h) {
        if (w * area.h <= h * area.w) {
            w = std::max<std::int64_t>(1, w * area.h / h);
            h = area.h;
        } else {
            h = std::max<std::int64_t>(1, h * area.w / w);
            w = area.w;
        }
    }
    return {static_cast<int>((area.w - w) / 2), static_cast<int>((area.h - h) / 2),
            static_cast<int>(w), static_cast<int>(h)};
}

// Where the browser's preview shows a picture: one that fits in `pane` at its own size from the
// top-left, as the handheld showed every picture; a larger one scaled down to fit in `area` (the
// pane above its icon bar) and centred there.
struct PreviewFit {
    Extent pane;
    Extent area;
    Rect PlaceOf(Extent picture) const {
        if (picture.w <= pane.w && picture.h <= pane.h) return {0, 0, picture.w, picture.h};
        return FitInside(picture, area);
    }
    friend bool operator==(const PreviewFit&, const PreviewFit&) = default;
};

}  // namespace dorimo
