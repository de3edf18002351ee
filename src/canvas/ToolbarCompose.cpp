// Laying the toolbar over the canvas's back buffer: the strip over frosted, lightened picture,
// the colour swatch, and the opaque panel.

#include "canvas/CanvasToolbar.h"
#include "canvas/RectMath.h"

namespace dorimo {
namespace {

std::uint8_t* RowOf(const PixelBuffer& b, int y) {
    return b.bits + static_cast<std::int64_t>(b.height - 1 - y) * b.stride();
}

// p ← (p + q) / 2 along each row with q `step` pixels ahead in the scan direction (positive:
// scanning right with q to the right), q always inside the rectangle.
void FrostRows(const PixelBuffer& b, const Rect& r, int step) {
    const int reach = step < 0 ? -step : step;
    if (r.w <= reach) return;
    const int bytes = (r.w - reach) * 3;
    for (int y = r.y; y < r.y + r.h; ++y) {
        std::uint8_t* row = RowOf(b, y) + r.x * 3;
        if (step > 0) {
            for (int i = 0; i < bytes; ++i) row[i] = (row[i] + row[i + reach * 3]) >> 1;
        } else {
            for (int i = r.w * 3 - 1; i >= reach * 3; --i) {
                row[i] = (row[i] + row[i - reach * 3]) >> 1;
            }
        }
    }
}

// The same down (positive step: q below, scanning down) or up the columns.
void FrostColumns(const PixelBuffer& b, const Rect& r, int step) {
    const int reach = step < 0 ? -step : step;
    if (r.h <= reach) return;
    const int bytes = r.w * 3;
    auto blend = [&](int y) {
        std::uint8_t* row = RowOf(b, y) + r.x * 3;
        const std::uint8_t* q = RowOf(b, y + step) + r.x * 3;
        for (int i = 0; i < bytes; ++i) row[i] = (row[i] + q[i]) >> 1;
    };
    if (step > 0) {
        for (int y = r.y; y < r.y + r.h - reach; ++y) blend(y);
    } else {
        for (int y = r.y + r.h - 1; y >= r.y + reach; --y) blend(y);
    }
}

void Frost(const PixelBuffer& b, const Rect& r) {
    for (int step : {1, 2, -1, -2}) FrostRows(b, r, step);
    for (int step : {1, 2, -1, -2}) FrostColumns(b, r, step);
}

void FillClipped(const PixelBuffer& b, const Rect& area, const Rect& clip, COLORREF c) {
    const Rect part = IntersectionOf(area, clip);
    if (!IsEmpty(part))
        FillColour(b, part.x, part.y, part.w, part.h, RedOf(c), GreenOf(c), BlueOf(c));
}

}  // namespace

void CanvasToolbar::Compose(const Rect& rect, const PixelBuffer& back) const {
    if (!ready_) return;
    const Rect within = IntersectionOf(rect, {0, 0, back.width, back.height});
    const PixelBuffer image = image_.View();
    const Rect strip = StripArea();
    const Rect part = IntersectionOf(strip, within);
    if (!IsEmpty(part)) {
        // Only the part being recomposed is frosted, so that no pixel is frosted twice.
        Frost(back, part);
        LightenRect(back, part.x, part.y, part.w, part.h);
        BlitMode(back, part.x, part.y, part.w, part.h, image, part.x - strip.x,
                 40 + part.y - strip.y, 6);
        if (state_.tool != kToolView) {
            const COLORREF colour = state_.CurrentColour();
            const bool light = RedOf(colour) > 170 && GreenOf(colour) > 170 && BlueOf(colour) > 170;
            const COLORREF frame = light ? 0x000000 : 0xFFFFFF;
            const Rect swatch{strip.x + 5, strip.y + 15, 10, 20};
            FillClipped(back, swatch, part, colour);
            FillClipped(back, {swatch.x, swatch.y, swatch.w, 1}, part, frame);
            FillClipped(back, {swatch.x, swatch.y + swatch.h - 1, swatch.w, 1}, part, frame);
            FillClipped(back, {swatch.x, swatch.y, 1, swatch.h}, part, frame);
            FillClipped(back, {swatch.x + swatch.w - 1, swatch.y, 1, swatch.h}, part, frame);
        }
    }
    if (state_.expanded) {
        const Rect panel{expandedX_ + 40, expandedY_, 200, 160};
        const Rect shown = IntersectionOf(panel, within);
        if (!IsEmpty(shown)) {
            BlitRop(back, shown.x, shown.y, shown.w, shown.h, image, 40 + shown.x - panel.x,
                    shown.y - panel.y, SRCCOPY);
        }
    }
}

}  // namespace dorimo
