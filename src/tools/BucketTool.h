#pragma once

#include "picture/FloodFill.h"
#include "picture/Picture.h"
#include "platform/Host.h"
#include "platform/Translation.h"
#include "settings/SettingsRecord.h"
#include "tools/DrawingTool.h"
#include "tools/ToolbarLink.h"

namespace dorimo {

// The fill tool: on the lift, paints the region of colours similar to the one under the
// stylus with the pen colour, after an undo snapshot taken at the touch, and asks for the
// refresh of what it painted. Its panel holds the
// approximate-colour slider (tolerance 0 to 762), remembered in the settings record.
class BucketTool final : public DrawingTool {
  public:
    // Shown when a change to the picture finds no memory for its work.
    static constexpr ScreenText kNoMemory = Tr(u"処理用メモリ領域を確保出来ませんでした");

    // `request` is the canvas's RedrawRequest for the tools.
    BucketTool(Host& host, RedrawRequest& request) : host_(host), request_(request) {}

    // The default tolerance, exact colour only.
    void Init() { tolerance_ = 0; }
    // When the canvas opens on an editable picture: keeps the references and takes the
    // remembered tolerance.
    void Attach(Picture& picture, ToolbarLink& toolbar, SettingsRecord& settings);
    void Store() override;

    ActionResult StrokeBegin(int screenX, int screenY, int pictureX, int pictureY) override;
    ActionResult StrokeMove(int screenX, int screenY, int pictureX, int pictureY) override;
    ActionResult StrokeEnd(int screenX, int screenY, int pictureX, int pictureY) override;

    void DrawIndicator(int, int) override {}
    void DrawPanel(int x, int y) override;
    ActionResult PanelDown(int x, int y) override;
    ActionResult PanelMove(int x, int y) override;
    ActionResult PanelUp(int x, int y) override;
    ActionResult StepItem(int) override { return ActionResult::Handled; }
    ActionResult StepStrength(int) override { return ActionResult::Handled; }

    int tolerance() const { return tolerance_; }

  private:
    ActionResult SetToleranceAt(int x);

    Host& host_;
    RedrawRequest& request_;
    Picture* picture_ = nullptr;
    ToolbarLink* toolbar_ = nullptr;
    UndoHistory* recording_ = nullptr;  // the history recording the fill from its touch on
    SettingsRecord* settings_ = nullptr;
    int tolerance_ = 0;
    int panelZone_ = 0;  // 1 while the slider is dragged
};

}  // namespace dorimo
