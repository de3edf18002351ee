#include "tools/BucketTool.h"

#include <algorithm>

#include "picture/Raster.h"
#include "picture/RectMath.h"
#include "platform/Translation.h"
#include "toolbar/ToolbarSheet.h"
#include "tools/UndoRule.h"

namespace dorimo {

void BucketTool::Attach(Picture& picture, ToolbarLink& toolbar, SettingsRecord& settings) {
    picture_ = &picture;
    toolbar_ = &toolbar;
    settings_ = &settings;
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

// The window area that shows the picture pixels `area`, found from one window point and the
// picture pixel under it: that point lies somewhere within its pixel's zoom × zoom square, so the
// area is widened by zoom − 1 to the left and above. Worked out in 64 bits and saturated.
Rect ScreenAreaOf(const Rect& area, int screenX, int screenY, int pictureX, int pictureY,
                  int zoom) {
    const std::int64_t z = std::max(zoom, 1);
    return Rect{Saturated(screenX - (z - 1) + (std::int64_t{area.x} - pictureX) * z),
                Saturated(screenY - (z - 1) + (std::int64_t{area.y} - pictureY) * z),
                Saturated(std::int64_t{area.w} * z + z - 1),
                Saturated(std::int64_t{area.h} * z + z - 1)};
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
        request_.Add(ScreenAreaOf(painted, screenX, screenY, pictureX, pictureY, state.zoom));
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
    InvertRect(image, x + 30 + tolerance_ / 6, y + 70, 2, 10);
    DrawNumber3(image, x + 165, y + 75, tolerance_, toolbar_->Digits());
}

ActionResult BucketTool::SetToleranceAt(int x) {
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
    return panelZone_ == 1 ? SetToleranceAt(x) : ActionResult::Handled;
}

ActionResult BucketTool::PanelUp(int x, int) {
    if (panelZone_ != 1) return ActionResult::Handled;
    panelZone_ = 0;
    return SetToleranceAt(x);
}

}  // namespace dorimo
