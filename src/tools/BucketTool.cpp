#include "tools/BucketTool.h"

#include <algorithm>

#include "picture/Raster.h"
#include "picture/RectMath.h"
#include "toolbar/ToolbarSheet.h"
#include "tools/UndoRule.h"

namespace dorimo {

void BucketTool::Attach(Picture& picture, ToolbarLink& toolbar, SettingsRecord& settings) {
    picture_ = &picture;
    toolbar_ = &toolbar;
    settings_ = &settings;
    // Clamped because the value comes from the record: one out of range would put the slider mark
    // off its scale.
    tolerance_ = std::clamp(settings.fillTolerance, 0, kMaxFillTolerance);
}

void BucketTool::Store() {
    if (settings_ != nullptr) settings_->fillTolerance = tolerance_;
}

ActionResult BucketTool::StrokeBegin(int, int, int, int) {
    if (picture_ == nullptr) return ActionResult::Handled;
    recording_ = BeginUndoableChange(*toolbar_);
    return ActionResult::Handled;
}

ActionResult BucketTool::StrokeMove(int, int, int, int) {
    return ActionResult::Handled;
}

namespace {

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - (a % b < 0 ? 1 : 0);
}

// Window pixels [from, to) that show picture pixels [start, start + length) along one axis,
// found from the window point `at` and the picture pixel `under` it. Magnified, the point lies
// somewhere within its pixel's square, so the span is widened by the magnification − 1 towards
// the start; reduced, a block may start on either side of a window pixel, so it is widened by
// one pixel either way. Worked out in 64 bits and saturated.
std::pair<int, int> ScreenSpan(std::int64_t start, std::int64_t length, int at, int under,
                               ZoomStep zoom) {
    const std::int64_t offset = start - under;
    if (zoom.Reduces()) {
        const std::int64_t r = zoom.reduction;
        return {Saturated(at + FloorDiv(offset, r) - 1),
                Saturated(at - FloorDiv(-(offset + length), r) + 1)};
    }
    const std::int64_t m = zoom.magnification;
    return {Saturated(at - (m - 1) + offset * m), Saturated(at + (offset + length) * m)};
}

// The window area that shows the picture pixels `area`.
Rect ScreenAreaOf(const Rect& area, int screenX, int screenY, int pictureX, int pictureY,
                  ZoomStep zoom) {
    const auto [left, right] = ScreenSpan(area.x, area.w, screenX, pictureX, zoom);
    const auto [top, bottom] = ScreenSpan(area.y, area.h, screenY, pictureY, zoom);
    return Rect{left, top, Saturated(std::int64_t{right} - left),
                Saturated(std::int64_t{bottom} - top)};
}

}  // namespace

ActionResult BucketTool::StrokeEnd(int screenX, int screenY, int pictureX, int pictureY) {
    if (picture_ == nullptr) return ActionResult::Handled;
    DrawState& state = toolbar_->State();
    toolbar_->RepaintStrip();
    state.modified = true;
    const PixelBuffer surface = picture_->Surface();
    Rect painted;
    switch (FloodFill(surface, pictureX, pictureY, tolerance_, state.pen.colour, &painted)) {
        case FillOutcome::OutOfMemory:
            host_.ShowMessage(kNoMemory, MessageButtons::Ok, MessageIcon::Warning);
            break;
        case FillOutcome::Filled:
        case FillOutcome::SeedOutside:
            break;
    }
    if (recording_ != nullptr) {
        recording_->Touch(painted);
        recording_->Commit();
        recording_ = nullptr;
    }
    // What was painted, and the strip whose undo cell may have become active.
    request_.Clear();
    if (!IsEmpty(painted)) {
        request_.Add(ScreenAreaOf(painted, screenX, screenY, pictureX, pictureY, state.zoomStep()));
    }
    request_.Add(toolbar_->StripArea());
    return ActionResult::RefreshRects;
}

void BucketTool::DrawPanel(int x, int y) {
    if (toolbar_ == nullptr) return;
    const PixelBuffer image = toolbar_->Image();
    const toolbarsheet::Piece slider = toolbarsheet::Slider(kToolFill - kToolPen);
    BlitMode(image, x + 20, y + 70, slider.w, slider.h, image, slider.x, slider.y,
             BlendMode::Multiply);
    // Tolerance 0 to 762 maps onto 0 to 127 pixels: 180 puts the mark 30 pixels along the scale.
    InvertRect(image, x + 30 + tolerance_ / 6, y + 70, 2, 10);
    DrawNumber3(image, x + 165, y + 75, tolerance_, toolbar_->Digits());
}

ActionResult BucketTool::SetToleranceAt(int x) {
    // The inverse of DrawPanel's mark: 70 is the panel's offset of 40 plus the scale's start at
    // 30. A tap 100 pixels from the toolbar's left gives 6 × 30 = 180.
    tolerance_ = std::clamp(6 * (x - toolbar_->Left() - 70), 0, kMaxFillTolerance);
    return ActionResult::RefreshRects;
}

ActionResult BucketTool::PanelDown(int x, int y) {
    panelZone_ = 0;
    if (toolbar_ == nullptr || toolbar_->State().IsPalettePicture()) return ActionResult::Handled;
    const int dx = x - toolbar_->Left(), dy = y - toolbar_->Top();
    if (dx <= 70 || dx >= 198 || dy <= 70 || dy >= 82) return ActionResult::Handled;
    panelZone_ = 1;
    return SetToleranceAt(x);
}

ActionResult BucketTool::PanelMove(int x, int) {
    // Once the drag has started on the slider it may leave it; the clamp then holds the value at
    // either end, which is how 0 is reached, as the first tap gives at least 6.
    return panelZone_ == 1 ? SetToleranceAt(x) : ActionResult::Handled;
}

ActionResult BucketTool::PanelUp(int x, int) {
    if (panelZone_ != 1) return ActionResult::Handled;
    panelZone_ = 0;
    return SetToleranceAt(x);
}

}  // namespace dorimo
