#pragma once

#include "tools/DrawState.h"

namespace dorimo {

// The shape the canvas's three tools share: strokes in screen and picture coordinates, a panel
// on the toolbar's tool tab, an indicator in the toolbar's tool cell, the tool key actions, and
// the settings they keep between canvases. Results are those of the canvas (DrawState.h).
class DrawingTool {
  public:
    virtual ActionResult StrokeBegin(int screenX, int screenY, int pictureX, int pictureY) = 0;
    virtual ActionResult StrokeMove(int screenX, int screenY, int pictureX, int pictureY) = 0;
    virtual ActionResult StrokeEnd(int screenX, int screenY, int pictureX, int pictureY) = 0;

    // Into the toolbar image: the indicator at the 40 × 40 slot (x, y), the panel at its origin.
    virtual void DrawIndicator(int x, int y) = 0;
    virtual void DrawPanel(int x, int y) = 0;
    // Taps on the panel, in window coordinates.
    virtual ActionResult PanelDown(int x, int y) = 0;
    virtual ActionResult PanelMove(int x, int y) = 0;
    virtual ActionResult PanelUp(int x, int y) = 0;

    // Key actions "ツール/次のアイテム" (+1) and "ツール/前のアイテム" (−1), "ツール/固有Ａ" (−1)
    // and "ツール/固有Ｂ" (+1).
    virtual ActionResult StepItem(int step) = 0;
    virtual ActionResult StepStrength(int step) = 0;

    // Writes the tool's settings back into the settings record when the canvas closes.
    virtual void Store() = 0;

  protected:
    ~DrawingTool() = default;
};

}  // namespace dorimo
