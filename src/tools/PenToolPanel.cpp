// The pen tools' settings, their panel on the toolbar's tool tab, their indicator in the tool
// cell and their key actions.

#include <algorithm>

#include "pens/PenFile.h"
#include "picture/Raster.h"
#include "toolbar/ToolbarSheet.h"
#include "tools/PenTool.h"

namespace dorimo {
namespace {

// Cell pitch in pixels. Eight columns and three rows make 184 × 69, the size of the tap area that
// PanelDown and PanelUp test.
constexpr int kTipCell = 23;
constexpr int kTipsPerRow = 8;

// Both bounds are excluded, so Within(dx, 70, 198) accepts 71 to 197.
bool Within(int v, int low, int high) {
    return v > low && v < high;
}

}  // namespace

// Selects the set of pointers to settings members for this kind, so that the pen and the eraser
// share the code below yet keep separate values in one record.
const PenToolFields& PenTool::Fields() const {
    return kind_.toolNumber == kToolPen ? kPenFields : kEraserFields;
}

void PenTool::Init() {
    antialias = kind_.defaultAntialias;
    density = kind_.defaultDensity;
    tip = kind_.defaultTip;
}

void PenTool::Attach(Picture& picture, ToolbarLink& toolbar, Host& host, SettingsRecord& settings) {
    Attach(picture, toolbar);
    host_ = &host;
    settings_ = &settings;
    const PenToolFields& fields = Fields();
    // A density of zero counts as nothing remembered; the tip, density and anti-alias values the
    // tool already has then stay.
    if (settings.*fields.density > 0) {
        antialias = settings.*fields.antialias != 0;
        density = std::clamp(settings.*fields.density, 0, 255);
        tip = std::clamp(settings.*fields.tip, 0, pattern_set::kTipCount - 1);
    }
    // The pen file is handled apart from the density test above, so it is loaded even when no
    // density was remembered. Shorter paths, the empty one included, are skipped.
    const std::u16string path((settings.*fields.file).View());
    if (path.size() >= 4) LoadPenFile(host, path, CurrentPatternSet(), kCanvasPenFileMessages);
}

// The pen file's path is not written here: LoadChosenPenFile stores it at the moment a load
// succeeds.
void PenTool::Store() {
    if (settings_ == nullptr) return;
    const PenToolFields& fields = Fields();
    settings_->*fields.antialias = antialias;
    settings_->*fields.density = density;
    settings_->*fields.tip = tip;
}

void PenTool::DrawIndicator(int x, int y) {
    if (toolbar_ == nullptr) return;
    const PixelBuffer image = toolbar_->Image();
    const float cx = static_cast<float>(x + 25), cy = static_cast<float>(y + 25);
    if (UsesAntialias()) {
        // Prepared afresh because prepared_ belongs to the stroke and is renewed only at its
        // start; the tip or density may have changed since.
        StampVerticalFraction(image, PreparedTip(tips_.pattern[tip], density), cx, cy, 0);
    } else {
        StampSolid(image, tips_.pattern[tip], cx, cy, 0);
    }
    DrawNumber2(image, x + 26, y + 30, tip + 1, toolbar_->Digits());
}

void PenTool::DrawPanel(int x, int y) {
    if (toolbar_ == nullptr) return;
    const PixelBuffer image = toolbar_->Image();
    const DigitStrip digits = toolbar_->Digits();
    for (int i = 0; i < pattern_set::kTipCount; ++i) {
        const int col = i % kTipsPerRow, row = i / kTipsPerRow;
        StampSolid(image, tips_.pattern[i], static_cast<float>(x + 14 + col * kTipCell),
                   static_cast<float>(y + 12 + row * kTipCell), 0);
        DrawNumber2(image, x + 15 + col * kTipCell, y + 18 + row * kTipCell, i + 1, digits);
    }
    // The marked area is 21 pixels wide in a cell of 23, leaving a gap to its neighbours. Tip 10
    // lies in column 2, row 1, so its mark starts at (x + 52, y + 27).
    TintRect(image, x + 6 + (tip % kTipsPerRow) * kTipCell, y + 4 + (tip / kTipsPerRow) * kTipCell,
             21, 21);
    const toolbarsheet::Piece slider = toolbarsheet::Slider(kind_.toolNumber - kToolPen);
    BlitMode(image, x + 20, y + 70, slider.w, slider.h, image, slider.x, slider.y,
             BlendMode::Multiply);
    // Half a pixel per density step, so 255 ends at 127; SetDensityAt multiplies by the same 2.
    InvertRect(image, x + 30 + density / 2, y + 70, 2, 10);
    DrawNumber3(image, x + 165, y + 75, density, digits);
    const toolbarsheet::Piece box = toolbarsheet::CheckBox(antialias != 0);
    BlitMode(image, x + 30, y + 82, box.w, box.h, image, box.x, box.y, BlendMode::Multiply);
    const toolbarsheet::Piece load = toolbarsheet::kLoadPenButton;
    BlitMode(image, x + 160, y + 100, load.w, load.h, image, load.x, load.y, BlendMode::Multiply);
    // A palette picture rules out anti-aliasing, so slider and check box are both greyed. With
    // anti-aliasing merely off, only the slider is, since the box must stay usable to turn it on
    // again.
    if (toolbar_->State().IsPalettePicture()) {
        LightenRect(image, x + 20, y + 70, 170, 30);
    } else if (!antialias) {
        LightenRect(image, x + 20, y + 70, 170, 13);
    }
    // The panel origin is 40 pixels right of the toolbar's left edge.
    if (pressed_ && panelZone_ == kZoneAntialias) InvertRect(image, x + 30, y + 87, 10, 10);
    if (pressed_ && panelZone_ == kZoneLoad) InvertRect(image, x + 160, y + 100, 40, 40);
}

ActionResult PenTool::SetDensityAt(int x) {
    // A tap inside the slider gives 2 to 254; dragging past its ends reaches 0 and 255 through the
    // clamp.
    density = std::clamp(2 * (x - toolbar_->Left() - 70), 0, 255);
    return ActionResult::RefreshRects;
}

ActionResult PenTool::PanelDown(int x, int y) {
    panelZone_ = kZoneNone;
    pressed_ = false;
    if (toolbar_ == nullptr) return ActionResult::Handled;
    const int dx = x - toolbar_->Left(), dy = y - toolbar_->Top();
    const bool palette = toolbar_->State().IsPalettePicture();
    // Tested before the tips because the two areas share the pixel row at dy 71, which thus goes
    // to the slider.
    if (Within(dx, 70, 198) && Within(dy, 70, 82)) {
        if (palette) return ActionResult::Handled;
        panelZone_ = kZoneDensity;
        return SetDensityAt(x);
    }
    if (Within(dx, 70, 85) && Within(dy, 82, 97)) {
        if (palette) return ActionResult::Handled;
        panelZone_ = kZoneAntialias;
        pressed_ = true;
        return ActionResult::RefreshRects;
    }
    if (Within(dx, 45, 229) && Within(dy, 3, 72)) {
        panelZone_ = kZoneTips;
        return ActionResult::Handled;
    }
    if (Within(dx, 200, 240) && Within(dy, 100, 140)) {
        panelZone_ = kZoneLoad;
        pressed_ = true;
        return ActionResult::RefreshRects;
    }
    return ActionResult::Handled;
}

ActionResult PenTool::PanelMove(int x, int) {
    return panelZone_ == kZoneDensity ? SetDensityAt(x) : ActionResult::Handled;
}

ActionResult PenTool::PanelUp(int x, int y) {
    if (toolbar_ == nullptr) return ActionResult::Handled;
    const int dx = x - toolbar_->Left(), dy = y - toolbar_->Top();
    const bool wasPressed = pressed_;
    // Cleared before the redraw that the result asks for, so the control is drawn released.
    // Lifting outside the box leaves the setting alone but still needs that redraw.
    pressed_ = false;
    switch (panelZone_) {
        case kZoneAntialias:
            if (Within(dx, 70, 85) && Within(dy, 82, 97)) antialias = !antialias;
            return wasPressed ? ActionResult::RefreshRects : ActionResult::Handled;
        case kZoneTips:
            if (!Within(dx, 45, 229) || !Within(dy, 3, 72)) return ActionResult::Handled;
            // For dx 100 and dy 30 this is column 55 / 23 = 2 and row 27 / 23 = 1, hence tip 10.
            // The limits tested above keep the result within 0 to 23.
            tip = (dx - 45) / kTipCell + kTipsPerRow * ((dy - 3) / kTipCell);
            return ActionResult::RefreshRects;
        case kZoneLoad:
            if (Within(dx, 200, 240) && Within(dy, 100, 140)) LoadChosenPenFile();
            return ActionResult::RefreshRects;
        default:
            return ActionResult::Handled;
    }
}

// The path is remembered only after a successful load, so a cancelled choice or a failed file
// leaves the earlier path in the settings.
void PenTool::LoadChosenPenFile() {
    if (!choosePenFile_ || host_ == nullptr || settings_ == nullptr) return;
    const std::u16string path = choosePenFile_();
    if (path.empty()) return;
    if (LoadPenFile(*host_, path, CurrentPatternSet(), kCanvasPenFileMessages)) {
        (settings_->*Fields().file).Assign(path);
    }
}

ActionResult PenTool::StepItem(int step) {
    // Adding the count first keeps the remainder from going negative: from tip 0, a step of −1
    // gives 23 % 24 = 23.
    tip = (tip + step + pattern_set::kTipCount) % pattern_set::kTipCount;
    return ActionResult::RefreshRects;
}

ActionResult PenTool::StepStrength(int step) {
    if (!UsesAntialias()) return ActionResult::NotHandled;
    const int next = std::clamp(density + 10 * step, 0, 255);
    // At either end nothing changes and the key counts as not handled, while a partial step still
    // counts: 250 goes up to 255.
    if (next == density) return ActionResult::NotHandled;
    density = next;
    return ActionResult::RefreshRects;
}

}  // namespace dorimo
