// Laying the toolbar over the canvas's back buffer: the strip over frosted, lightened picture,
// the colour swatch, and the opaque panel.

#include <cstdlib>
#include <cstring>
#include <utility>

#include "canvas/CanvasToolbar.h"
#include "picture/RectMath.h"

namespace dorimo {
namespace {

// The frost: eight passes of p ← (p + q) / 2 with q a pixel 1 or 2 away, right, left, down
// and up, q always inside the rectangle. Each pass scans away from q, so q still holds its value
// from before the pass: every pass is a blend of the previous pass with itself shifted, which
// runs out of place on a small copy of the rectangle.
class FrostPlane {
  public:
    static constexpr int kMaxBytes = 40 * 3 * 120;  // the strip

    FrostPlane(const PixelBuffer& b, const Rect& r) : b_(b), r_(r), rowBytes_(r.w * 3) {
        for (int y = 0; y < r.h; ++y) std::memcpy(Row(current_, y), Source(y), rowBytes_);
    }
    void StoreBack() const {
        for (int y = 0; y < r_.h; ++y) std::memcpy(Source(y), Row(current_, y), rowBytes_);
    }

    // q `step` pixels along the row (positive: to the right).
    void Across(int step) {
        const int shift = std::abs(step) * 3;
        if (rowBytes_ <= shift) return;
        for (int y = 0; y < r_.h; ++y) {
            const std::uint8_t* from = Row(current_, y);
            std::uint8_t* to = Row(next_, y);
            std::memcpy(to, from, rowBytes_);
            const int start = step > 0 ? 0 : shift;
            const int end = step > 0 ? rowBytes_ - shift : rowBytes_;
            const int offset = step > 0 ? shift : -shift;
            for (int i = start; i < end; ++i) to[i] = (from[i] + from[i + offset]) >> 1;
        }
        std::swap(current_, next_);
    }
    // q `step` rows away (positive: below).
    void Along(int step) {
        const int reach = std::abs(step);
        if (r_.h <= reach) return;
        for (int y = 0; y < r_.h; ++y) {
            const std::uint8_t* from = Row(current_, y);
            std::uint8_t* to = Row(next_, y);
            const int q = y + step;
            if (q < 0 || q >= r_.h) {
                std::memcpy(to, from, rowBytes_);
                continue;
            }
            const std::uint8_t* other = Row(current_, q);
            for (int i = 0; i < rowBytes_; ++i) to[i] = (from[i] + other[i]) >> 1;
        }
        std::swap(current_, next_);
    }

  private:
    std::uint8_t* Row(std::uint8_t* plane, int y) const { return plane + y * rowBytes_; }
    std::uint8_t* Source(int y) const {
        return b_.bits + static_cast<std::int64_t>(b_.height - 1 - (r_.y + y)) * b_.stride() +
               r_.x * 3;
    }

    const PixelBuffer& b_;
    Rect r_;
    int rowBytes_;
    std::uint8_t planes_[2][kMaxBytes];
    std::uint8_t* current_ = planes_[0];
    std::uint8_t* next_ = planes_[1];
};

void Frost(const PixelBuffer& b, const Rect& r) {
    FrostPlane plane(b, r);
    for (int step : {1, 2, -1, -2}) plane.Across(step);
    for (int step : {1, 2, -1, -2}) plane.Along(step);
    plane.StoreBack();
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
        BlitMode(back, part.x, part.y, part.w, part.h, image, kStripFace.x + part.x - strip.x,
                 kStripFace.y + kPictureCornerHeight + part.y - strip.y, BlendMode::Multiply);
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
        const Rect panel{expandedX_ + kPanelFace.x, expandedY_, kPanelFace.w, kPanelFace.h};
        const Rect shown = IntersectionOf(panel, within);
        if (!IsEmpty(shown)) {
            BlitRop(back, shown.x, shown.y, shown.w, shown.h, image,
                    kPanelFace.x + shown.x - panel.x, kPanelFace.y + shown.y - panel.y, SRCCOPY);
        }
    }
}

}  // namespace dorimo
