#pragma once

#include "picture/Picture.h"
#include "picture/Raster.h"
#include "tools/DrawState.h"

namespace dorimo {

// The colour tab of the toolbar: the colour area of the toolbar image (0, 770, 240, 130) holds
// the spectrum for a full-colour picture or a grid of palette cells (20 per row, 10 × 9 each)
// for a palette picture; taps pick from it and keys step the colour. The commands of its button
// row (palette image, HLS, full colour, 256 colours, transparency, palette entry) are not here.
class ColourPanel {
  public:
    static constexpr int kAreaTop = 770;

    // Redraws the colour area; with `reset` also the eraser colour (and on a palette picture the
    // pen colour) and their marks, as when a picture arrives.
    static void Build(const PixelBuffer& image, DrawState& state, bool reset);
    // The tab's face inside the panel of the toolbar image.
    static void DrawFace(const PixelBuffer& image, const DrawState& state, const Picture* picture);

    // Taps in window coordinates with the expanded toolbar at (left, top); the rectangles to
    // refresh go to `request`.
    ActionResult Down(const PixelBuffer& image, DrawState& state, int x, int y, int left, int top,
                      RedrawRequest& request);
    ActionResult Move(const PixelBuffer& image, DrawState& state, int x, int y, int left, int top,
                      RedrawRequest& request);
    ActionResult Up(const PixelBuffer& image, DrawState& state, int x, int y, int left, int top,
                    RedrawRequest& request);

    // One step lighter (+1) or darker (−1); on a palette picture the next or previous entry.
    // Returns whether anything changed.
    static bool Step(const PixelBuffer& image, DrawState& state, int step);

  private:
    static bool InArea(int x, int y, int left, int top);
    static void Pick(const PixelBuffer& image, DrawState& state, int dx, int dy, int left, int top,
                     RedrawRequest& request);

    bool picking_ = false;
};

}  // namespace dorimo
