#pragma once

#include "picture/OffscreenBuffer.h"
#include "picture/Picture.h"
#include "picture/Raster.h"
#include "platform/Host.h"
#include "platform/Translation.h"

namespace dorimo {

// The colour dialog "Color": three sliders R, G, B edit one colour, and a 500 × 100 swatch
// shows the old colour in its left half and the new one in its right, each labelled with its
// three values in the toolbar's digits. It changes nothing itself; the caller reads newColour
// after OK.
class RgbDialog final : public DialogModel {
  public:
    static constexpr ScreenText kTitle = Tr(u"Color");
    static constexpr int kSwatchWidth = 500;
    static constexpr int kSwatchHeight = 100;
    static constexpr int kHalfWidth = kSwatchWidth / 2;

    RgbDialog(const DigitStrip& digits, PaletteEntry oldColour);

    // A slider moved: the three positions, 0 to 255 each.
    void SetColour(int red, int green, int blue);

    // Empty when the buffer could not be made; the dialog works without it.
    PixelBuffer Swatch() const { return swatch_.View(); }

    const PaletteEntry oldColour;
    PaletteEntry newColour;

  private:
    void Draw();
    void DrawHalf(int x, PaletteEntry colour);

    DigitStrip digits_;
    OffscreenBuffer swatch_;
};

}  // namespace dorimo
