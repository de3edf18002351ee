#include "tools/PenTool.h"

#include <algorithm>
#include <cstdlib>

#include "picture/RectMath.h"
#include "tools/PenPressure.h"
#include "tools/UndoRule.h"

namespace dorimo {

PenTool::PenTool(const PenToolKind& kind, RedrawRequest& request, const pattern_set& tips)
    : antialias(kind.defaultAntialias),
      density(kind.defaultDensity),
      tip(kind.defaultTip),
      kind_(kind),
      request_(request),
      tips_(tips),
      prepared_(tips.pattern[kind.defaultTip], kind.defaultDensity) {}

void PenTool::Attach(Picture& picture, ToolbarLink& toolbar) {
    picture_ = &picture;
    toolbar_ = &toolbar;
}

bool PenTool::UsesAntialias() const {
    return antialias != 0 && toolbar_ != nullptr && !toolbar_->State().IsPalettePicture();
}

void PenTool::StampAt(float x, float y, bool verticalFraction) {
    const PixelBuffer target = picture_->Surface();
    const COLORREF colour = (toolbar_->State().*kind_.colour).colour;
    if (!UsesAntialias()) {
        StampSolid(target, tips_.pattern[strokeTip_], x, y, colour);
    } else if (verticalFraction) {
        StampVerticalFraction(target, prepared_, x, y, colour);
    } else {
        StampHorizontalFraction(target, prepared_, x, y, colour);
    }
}

namespace {

// Beyond this many steps a float no longer holds a sub-pixel position; no stylus gives such a
// segment, so it is not drawn.
constexpr std::int64_t kMaxSegmentSteps = std::int64_t{1} << 24;

// Whether a coordinate moving in direction `step` has left the picture for good: no stamp from
// here on can reach it.
bool PastPicture(float coordinate, float step, int size) {
    constexpr float kReach = PenTip::kSide + 1;
    return step > 0 ? coordinate > size + kReach : step < 0 && coordinate < -kReach;
}

}  // namespace

// A DDA line: one stamp per step along the longer axis, the start point not again. Along a
// steep line x carries the fraction, so the spill goes sideways; else y carries it.
void PenTool::DrawSegment(int x0, int y0, int x1, int y1) {
    const std::int64_t dx = std::int64_t{x1} - x0;
    const std::int64_t dy = std::int64_t{y1} - y0;
    const bool steep = std::abs(dx) < std::abs(dy);
    const std::int64_t steps = steep ? std::abs(dy) : std::abs(dx);
    if (steps == 0 || steps > kMaxSegmentSteps) return;
    const int width = picture_->width(), height = picture_->height();
    if (steep) {
        const float slope = static_cast<float>(dx) / static_cast<float>(steps);
        const float stepY = dy > 0 ? 1.0f : -1.0f;
        float x = static_cast<float>(x0);
        for (std::int64_t k = 1; k <= steps; ++k) {
            x += slope;
            const float y = static_cast<float>(y0 + k * static_cast<std::int64_t>(stepY));
            if (PastPicture(y, stepY, height) || PastPicture(x, slope, width)) return;
            StampAt(x, y, false);
        }
    } else {
        const float slope = static_cast<float>(dy) / static_cast<float>(steps);
        const float stepX = dx > 0 ? 1.0f : -1.0f;
        float y = static_cast<float>(y0);
        for (std::int64_t k = 1; k <= steps; ++k) {
            y += slope;
            const float x = static_cast<float>(x0 + k * static_cast<std::int64_t>(stepX));
            if (PastPicture(x, stepX, width) || PastPicture(y, slope, height)) return;
            StampAt(x, y, true);
        }
    }
}

// The screen area a stroke from the last point to this one can have changed: the tip's reach
// of zoom × width on every side, and one picture pixel more right and below for the spill.
// Worked out in 64 bits and saturated, so that no stylus position can overflow it.
Rect PenTool::StrokeRect(int screenX, int screenY) const {
    const std::int64_t zoom = std::max(1, toolbar_->State().zoom);
    const std::int64_t reach = zoom * width_;
    const auto extent = [&](std::int64_t a, std::int64_t b) {
        return Saturated(std::abs(a - b) + 2 * reach + zoom);
    };
    return Rect{Saturated(std::min(screenX, lastScreenX_) - reach),
                Saturated(std::min(screenY, lastScreenY_) - reach), extent(screenX, lastScreenX_),
                extent(screenY, lastScreenY_)};
}

// Tells the history what a segment's stamps can reach: a stamp's cells lie 9 pixels either side
// of its point, its spill one further, and the DDA's carried coordinate may fall a hair short of
// a whole point; 11 pixels of margin hold all of it.
void PenTool::Touch(int x0, int y0, int x1, int y1) {
    if (recording_ == nullptr) return;
    constexpr std::int64_t kMargin = 11;
    recording_->Touch(Rect{Saturated(std::min(x0, x1) - kMargin),
                           Saturated(std::min(y0, y1) - kMargin),
                           Saturated(std::abs(std::int64_t{x1} - x0) + 2 * kMargin + 1),
                           Saturated(std::abs(std::int64_t{y1} - y0) + 2 * kMargin + 1)});
}

void PenTool::TakePressure() {
    const PressedTip pressed =
        pressure_ ? PressTip(tips_, tip, density, *pressure_) : PressedTip{tip, density};
    if (pressed.tip == strokeTip_ && pressed.density == strokeDensity_) return;
    strokeTip_ = pressed.tip;
    strokeDensity_ = pressed.density;
    prepared_ = PreparedTip(tips_.pattern[strokeTip_], strokeDensity_);
}

void PenTool::Remember(int screenX, int screenY, int pictureX, int pictureY) {
    lastScreenX_ = screenX;
    lastScreenY_ = screenY;
    lastPictureX_ = pictureX;
    lastPictureY_ = pictureY;
}

ActionResult PenTool::StrokeBegin(int screenX, int screenY, int pictureX, int pictureY) {
    if (picture_ == nullptr || toolbar_ == nullptr) return ActionResult::Handled;
    tip = std::clamp(tip, 0, pattern_set::kTipCount - 1);
    density = std::clamp(density, 0, 255);
    // Counted from the cells, not read from the stored byte: a pen file with a wrong width would
    // otherwise leave parts of its strokes unrefreshed on screen. The chosen tip is the widest
    // that pressure can give.
    width_ = TipWidth(tips_.pattern[tip]);
    strokeTip_ = -1;
    TakePressure();
    recording_ = BeginUndoableChange(*toolbar_);
    Touch(pictureX, pictureY, pictureX, pictureY);
    StampAt(static_cast<float>(pictureX), static_cast<float>(pictureY), true);
    Remember(screenX, screenY, pictureX, pictureY);
    request_.Clear();
    request_.Add(StrokeRect(screenX, screenY));
    return ActionResult::RefreshRects;
}

ActionResult PenTool::StrokeMove(int screenX, int screenY, int pictureX, int pictureY) {
    if (picture_ == nullptr || toolbar_ == nullptr) return ActionResult::Handled;
    // At high zoom the stylus gives many samples per picture pixel: keep one in zoom / 4.
    const int zoom = toolbar_->State().zoom;
    if (zoom >= 4) {
        skipCounter_ = (skipCounter_ + 1) % (zoom / 4);
        if (skipCounter_ != 0) return ActionResult::Handled;
    }
    if (pictureX == lastPictureX_ && pictureY == lastPictureY_) return ActionResult::Handled;
    TakePressure();
    Touch(lastPictureX_, lastPictureY_, pictureX, pictureY);
    DrawSegment(lastPictureX_, lastPictureY_, pictureX, pictureY);
    request_.Clear();
    request_.Add(StrokeRect(screenX, screenY));
    Remember(screenX, screenY, pictureX, pictureY);
    return ActionResult::RefreshRects;
}

ActionResult PenTool::StrokeEnd(int screenX, int screenY, int pictureX, int pictureY) {
    if (picture_ == nullptr || toolbar_ == nullptr) return ActionResult::Handled;
    if (pictureX != lastPictureX_ || pictureY != lastPictureY_) {
        TakePressure();
        Touch(lastPictureX_, lastPictureY_, pictureX, pictureY);
        DrawSegment(lastPictureX_, lastPictureY_, pictureX, pictureY);
    }
    if (recording_ != nullptr) recording_->Commit();
    recording_ = nullptr;
    toolbar_->State().modified = true;
    toolbar_->RepaintStrip();
    request_.Clear();
    request_.Add(StrokeRect(screenX, screenY));
    const Rect& strip = kind_.stripRefresh;
    const Rect stripArea = toolbar_->StripArea();
    request_.Add(Rect{stripArea.x + strip.x, stripArea.y + strip.y, strip.w, strip.h});
    Remember(screenX, screenY, pictureX, pictureY);
    return ActionResult::RefreshRects;
}

}  // namespace dorimo
