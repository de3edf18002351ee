#pragma once

#include "picture/Picture.h"
#include "picture/Raster.h"
#include "tools/DrawState.h"

namespace dorimo {

// The commands of the colour tab's button row.
enum class ColourCommand {
    None,
    LoadPalette,   // "LOAD PALLETE": a palette image in place of the spectrum
    Hls,           // the HLS dialog over the whole picture
    FullColour,    // "RGB" on a palette picture: drop the palette
    Reduce,        // "256 COLOR" on a full-colour picture
    Transparency,  // "TRANS": the entry under the pen mark becomes transparent
    EditEntry,     // "COLOR EDIT": the RGB dialog on the entry under the mark
};

// The colour tab of the toolbar: the colour area of the toolbar image (0, 770, 240, 130) holds
// the spectrum for a full-colour picture or a grid of palette cells (20 per row, 10 × 9 each)
// for a palette picture; taps pick from it and keys step the colour. The hidden button row
// below it is pressed and released here; the toolbar runs the command a release gives.
class ColourPanel {
  public:
    static constexpr int kAreaTop = 770;
    static constexpr int kButtonCount = 5;

    // Redraws the colour area; with `reset` also the eraser colour (and on a palette picture the
    // pen colour) and their marks, as when a picture arrives.
    static void Build(const PixelBuffer& image, DrawState& state, bool reset);
    // The tab's face inside the panel of the toolbar image, with the pressed button inverted.
    void DrawFace(const PixelBuffer& image, const DrawState& state, const Picture* picture) const;
    // Button `b` of the row from the left, for a palette picture or a full-colour one; None for
    // a greyed button.
    static ColourCommand CommandAt(bool palettePicture, int b);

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

    // The command of the button the last tap was released on, once; None after that.
    ColourCommand TakeCommand();

  private:
    static bool InArea(int x, int y, int left, int top);
    // A button of the row in window coordinates.
    static Rect ButtonRect(int b, int left, int top);
    static void Pick(const PixelBuffer& image, DrawState& state, int dx, int dy, int left, int top,
                     RedrawRequest& request);

    bool picking_ = false;
    int pressed_ = -1;  // the button shown pressed, −1 none
    ColourCommand command_ = ColourCommand::None;
};

}  // namespace dorimo
