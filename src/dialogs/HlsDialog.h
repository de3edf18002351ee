#pragma once

#include <vector>

#include "picture/OffscreenBuffer.h"
#include "picture/Picture.h"
#include "picture/Raster.h"
#include "platform/Host.h"

namespace dorimo {

// The dialog "HLS": sliders H (−180 to 180 degrees), L and S (−100 to 100 per cent) shift the
// colours of the whole picture. A preview shows the shifted part of the picture under the
// preview area, labelled with the three amounts (a negative one on an inverted strip); dragging
// on it pans over the picture. Nothing changes until the caller, after OK, calls Apply.
class HlsDialog final : public DialogModel {
  public:
    static constexpr const char16_t* kTitle = u"HLS";
    static constexpr int kMaxHue = 180;
    static constexpr int kMaxPercent = 100;

    // `paletteCount` above 0: a palette picture, whose palette, transparent colour and
    // `toolColours` (the pen's and eraser's) shift with the pixels.
    HlsDialog(Picture& picture, int paletteCount, const DigitStrip& digits,
              std::vector<COLORREF*> toolColours);

    // Opening: the preview area's size; the preview shows as much of the picture as fits.
    void SetPreviewArea(int width, int height);
    // A slider moved.
    void SetShifts(int hue, int lightness, int saturation);

    // The stylus in the preview area's coordinates: a press strictly inside starts a drag, and
    // each move pans by the distance moved, within the picture.
    void StylusDown(int x, int y);
    void StylusMove(int x, int y);
    void StylusUp() { dragging_ = false; }
    bool dragging() const { return dragging_; }

    // The shift of OK; false, changing nothing, when all three amounts are 0.
    bool Apply();

    // Preview size; empty when there is no preview.
    PixelBuffer Preview() const { return preview_.View(); }
    int hue() const { return hue_; }
    int lightness() const { return lightness_; }
    int saturation() const { return saturation_; }
    int panX() const { return panX_; }
    int panY() const { return panY_; }

  private:
    bool NoShift() const { return hue_ == 0 && lightness_ == 0 && saturation_ == 0; }
    PaletteEntry Shifted(PaletteEntry colour) const;
    void ShiftPixels(const PixelBuffer& buffer) const;
    void DrawLabel(int y, int value) const;
    void Draw();

    Picture& picture_;
    int paletteCount_;
    DigitStrip digits_;
    std::vector<COLORREF*> toolColours_;
    int hue_ = 0, lightness_ = 0, saturation_ = 0;
    int areaWidth_ = 0, areaHeight_ = 0;
    int panX_ = 0, panY_ = 0;
    bool dragging_ = false;
    int lastX_ = 0, lastY_ = 0;
    OffscreenBuffer preview_;
};

}  // namespace dorimo
