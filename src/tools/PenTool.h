#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "pens/PenStamp.h"
#include "pens/PenTips.h"
#include "picture/Picture.h"
#include "platform/Host.h"
#include "settings/SettingsRecord.h"
#include "tools/DrawState.h"
#include "tools/DrawingTool.h"
#include "tools/ToolbarLink.h"

namespace dorimo {

// What tells the pen from the eraser: data only.
struct PenToolKind {
    std::int32_t toolNumber;        // in DrawState
    ToolColour DrawState::*colour;  // the colour it stamps
    std::int32_t defaultAntialias;
    std::int32_t defaultDensity;
    std::int32_t defaultTip;
    Rect stripRefresh;  // what a stroke's end refreshes of the toolbar strip
};

// The pen refreshes the whole strip after a stroke, the eraser only the undo cell.
inline constexpr PenToolKind kPenKind{kToolPen, &DrawState::pen, 1, 255, 0, {0, 0, 40, 120}};
inline constexpr PenToolKind kEraserKind{kToolEraser, &DrawState::eraser, 0, 255,
                                         1,           {0, 80, 40, 40}};

// The pen and the eraser: stamps a tip of the pen set along the stylus path into the picture,
// anti-aliased at sub-pixel positions or solid, and reports the screen rectangles it changed.
class PenTool final : public DrawingTool {
  public:
    // `request` is the canvas's RedrawRequest for the tools; `tips` the set stamped from.
    PenTool(const PenToolKind& kind, RedrawRequest& request,
            const pattern_set& tips = CurrentPatternSet());

    // The picture and toolbar of an opening canvas; kept until the canvas closes.
    void Attach(Picture& picture, ToolbarLink& toolbar);

    // Screen points are window coordinates, picture points picture pixels.
    ActionResult StrokeBegin(int screenX, int screenY, int pictureX, int pictureY) override;
    ActionResult StrokeMove(int screenX, int screenY, int pictureX, int pictureY) override;
    ActionResult StrokeEnd(int screenX, int screenY, int pictureX, int pictureY) override;

    // Settings, panel, indicator and key actions (PenToolPanel.cpp).
    // The defaults of the kind.
    void Init();
    // As Attach, and takes the remembered settings when a density is remembered, then loads the
    // remembered pen file (the pen attaches before the eraser; both load into the one set).
    void Attach(Picture& picture, ToolbarLink& toolbar, Host& host, SettingsRecord& settings);
    void Store() override;
    // Where the panel's LOAD button asks for a pen file; an empty path loads nothing.
    void SetPenFileChooser(std::function<std::u16string()> choose) {
        choosePenFile_ = std::move(choose);
    }
    void DrawIndicator(int x, int y) override;
    void DrawPanel(int x, int y) override;
    ActionResult PanelDown(int x, int y) override;
    ActionResult PanelMove(int x, int y) override;
    ActionResult PanelUp(int x, int y) override;
    // Next (+1) or previous (−1) tip; density up (+1) or down (−1) by 10.
    ActionResult StepItem(int step) override;
    ActionResult StepStrength(int step) override;

    // A pen tablet's pressure, 0 to 1, for the samples that follow; none (a mouse, a finger)
    // draws at the panel's tip and density. See PenPressure.h.
    void SetPressure(std::optional<float> pressure) { pressure_ = pressure; }

    const PenToolKind& kind() const { return kind_; }
    // Anti-aliasing is used when it is on and the picture is not a palette picture.
    bool UsesAntialias() const;

    std::int32_t antialias;
    std::int32_t density;  // 0 to 255
    std::int32_t tip;      // 0 to 23

  private:
    void StampAt(float x, float y, bool verticalFraction);
    void DrawSegment(int x0, int y0, int x1, int y1);
    Rect StrokeRect(int screenX, int screenY) const;
    void Touch(int x0, int y0, int x1, int y1);
    // The tip and density the present pressure gives, prepared when they changed.
    void TakePressure();
    void Remember(int screenX, int screenY, int pictureX, int pictureY);
    enum PanelZone { kZoneNone, kZoneDensity, kZoneAntialias, kZoneTips, kZoneLoad };
    const PenToolFields& Fields() const;
    ActionResult SetDensityAt(int x);
    void LoadChosenPenFile();

    const PenToolKind& kind_;
    RedrawRequest& request_;
    const pattern_set& tips_;
    Picture* picture_ = nullptr;
    ToolbarLink* toolbar_ = nullptr;
    UndoHistory* recording_ = nullptr;  // the history recording the stroke under way
    std::int32_t lastScreenX_ = 0;
    std::int32_t lastScreenY_ = 0;
    std::int32_t lastPictureX_ = 0;
    std::int32_t lastPictureY_ = 0;
    std::int32_t width_ = 1;  // of the tip, taken when a stroke starts
    std::int32_t skipCounter_ = 0;
    // The tip a stroke stamps, and the same at the stroke's density, taken when it starts.
    int strokeTip_ = 0;
    int strokeDensity_ = 0;
    PreparedTip prepared_;
    std::optional<float> pressure_;
    Host* host_ = nullptr;
    SettingsRecord* settings_ = nullptr;
    int panelZone_ = kZoneNone;  // the panel control a tap started on
    bool pressed_ = false;       // the anti-alias box or the LOAD button shown pressed
    std::function<std::u16string()> choosePenFile_;
};

}  // namespace dorimo
