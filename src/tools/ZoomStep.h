#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

namespace dorimo {

// One of the canvas's zooms: `magnification` screen pixels across each picture pixel (1 to 32),
// or below 1:1 one screen pixel for each block of `reduction` × `reduction` picture pixels (2 to
// 32), showing their mean. One of the two is always 1.
struct ZoomStep {
    std::int32_t magnification = 1;
    std::int32_t reduction = 1;

    friend constexpr bool operator==(const ZoomStep&, const ZoomStep&) = default;

    constexpr bool Reduces() const { return reduction > 1; }
    // How many screen pixels a picture `length` takes: a block cut short by the picture's edge
    // still has its pixel.
    constexpr std::int64_t Shown(std::int64_t length) const {
        return Reduces() ? (length + reduction - 1) / reduction : length * magnification;
    }
    // The screen offset of picture offset `offset`: the block or the magnified pixel it is in.
    constexpr std::int64_t ScreenOf(std::int64_t offset) const {
        return Reduces() ? offset / reduction : offset * magnification;
    }
    // The picture pixels a screen movement or length of `distance` covers, towards zero.
    constexpr std::int64_t PictureOf(std::int64_t distance) const {
        return Reduces() ? distance * reduction : distance / magnification;
    }
    // The picture offset of the pixel shown at screen offset `offset` (0 or more): below 1:1 the
    // middle of its block.
    constexpr std::int64_t PixelAt(std::int64_t offset) const {
        return Reduces() ? offset * reduction + reduction / 2 : offset / magnification;
    }
};

inline constexpr ZoomStep kOneToOne{1, 1};

// Every zoom from the smallest to the largest; one step of a key, the wheel or a drag of the zoom
// cell goes to a neighbour. Above 1:1 they double, as on the handheld.
inline constexpr std::array<ZoomStep, 15> kZoomSteps = {{{1, 32},
                                                         {1, 24},
                                                         {1, 16},
                                                         {1, 12},
                                                         {1, 8},
                                                         {1, 6},
                                                         {1, 4},
                                                         {1, 3},
                                                         {1, 2},
                                                         {1, 1},
                                                         {2, 1},
                                                         {4, 1},
                                                         {8, 1},
                                                         {16, 1},
                                                         {32, 1}}};
inline constexpr int kOneToOneIndex = 9;
static_assert(kZoomSteps[kOneToOneIndex] == kOneToOne);

// Whether `a` shows the picture smaller than `b`.
constexpr bool SmallerThan(ZoomStep a, ZoomStep b) {
    return std::int64_t{a.magnification} * b.reduction <
           std::int64_t{b.magnification} * a.reduction;
}

// The place of `zoom` among the steps; a zoom between two steps counts as the lower.
constexpr int ZoomIndexOf(ZoomStep zoom) {
    int index = 0;
    while (index + 1 < static_cast<int>(kZoomSteps.size()) &&
           !SmallerThan(zoom, kZoomSteps[index + 1])) {
        ++index;
    }
    return index;
}

// The step `index` places from the first, held at the ends.
constexpr ZoomStep ZoomStepAt(int index) {
    return kZoomSteps[std::clamp(index, 0, static_cast<int>(kZoomSteps.size()) - 1)];
}

// The largest step, 1:1 at most, that shows a `width` × `height` picture whole in the view; the
// smallest step when none does.
constexpr ZoomStep FitZoom(std::int64_t width, std::int64_t height, std::int64_t viewWidth,
                           std::int64_t viewHeight) {
    for (int index = kOneToOneIndex; index > 0; --index) {
        const ZoomStep zoom = kZoomSteps[index];
        if (zoom.Shown(width) <= viewWidth && zoom.Shown(height) <= viewHeight) return zoom;
    }
    return kZoomSteps.front();
}

}  // namespace dorimo
