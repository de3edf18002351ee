/*
 * Shifts a picture's hue, lightness and saturation, first in a preview and then, through Apply, in
 * the picture itself. Sliders and drags update the amounts and the pan position, and each ends in
 * Draw, which copies the visible part afresh from the picture before shifting it. Preview and
 * Apply share ShiftPixels, so both give the same colours.
 */
#include "dialogs/HlsDialog.h"

#include <algorithm>
#include <cstdlib>

#include "picture/HlsShift.h"

namespace dorimo {

HlsDialog::HlsDialog(Picture& picture, int paletteCount, const DigitStrip& digits,
                     std::vector<COLORREF*> toolColours)
    : picture_(picture),
      paletteCount_(paletteCount),
      digits_(digits),
      toolColours_(std::move(toolColours)) {}

// The full area is kept for testing presses, while the buffer may be smaller: a 100 pixel wide
// picture in a 240 wide area gets a 100 wide preview.
void HlsDialog::SetPreviewArea(int width, int height) {
    areaWidth_ = width;
    areaHeight_ = height;
    panX_ = panY_ = 0;
    preview_.Release();
    if (picture_.HasSurface()) {
        preview_.Create(std::min(width, picture_.width()), std::min(height, picture_.height()));
    }
    Draw();
}

void HlsDialog::SetShifts(int hue, int lightness, int saturation) {
    hue_ = std::clamp(hue, -kMaxHue, kMaxHue);
    lightness_ = std::clamp(lightness, -kMaxPercent, kMaxPercent);
    saturation_ = std::clamp(saturation, -kMaxPercent, kMaxPercent);
    Draw();
}

void HlsDialog::StylusDown(int x, int y) {
    if (x <= 0 || x >= areaWidth_ || y <= 0 || y >= areaHeight_) return;
    dragging_ = true;
    lastX_ = x;
    lastY_ = y;
}

void HlsDialog::StylusMove(int x, int y) {
    if (!dragging_) return;
    const PixelBuffer preview = preview_.View();
    // A picture smaller than the preview cannot be panned.
    panX_ = std::clamp(panX_ + lastX_ - x, 0, std::max(picture_.width() - preview.width, 0));
    // Moving the stylus left or up raises the pan: from x 80 to 50 adds 30, up to picture size
    // minus preview size. The last point follows even at the limit, so turning back pans at once.
    panY_ = std::clamp(panY_ + lastY_ - y, 0, std::max(picture_.height() - preview.height, 0));
    lastX_ = x;
    lastY_ = y;
    Draw();
}

PaletteEntry HlsDialog::Shifted(PaletteEntry c) const {
    return ShiftHLS(c.red, c.green, c.blue, hue_, lightness_, saturation_);
}

void HlsDialog::ShiftPixels(const PixelBuffer& buffer) const {
    if (NoShift()) return;
    for (int row = 0; row < buffer.height; ++row) {
        std::uint8_t* p = buffer.bits + std::int64_t{row} * buffer.stride();
        for (int x = 0; x < buffer.width; ++x, p += 3) {
            // Pixels lie in memory as blue, green, red, hence the reversed indices.
            const PaletteEntry c = Shifted({p[2], p[1], p[0]});
            p[0] = c.blue;
            p[1] = c.green;
            p[2] = c.red;
        }
    }
}

void HlsDialog::DrawLabel(int y, int value) const {
    const PixelBuffer preview = preview_.View();
    DrawNumber3(preview, 0, y, std::abs(value), digits_);
    if (value < 0) InvertRect(preview, 0, y, 16, 6);
}

void HlsDialog::Draw() {
    const PixelBuffer preview = preview_.View();
    if (preview.bits == nullptr) return;
    BlitRop(preview, 0, 0, preview.width, preview.height, picture_.Surface(), panX_, panY_,
            SRCCOPY);
    // The labels come after the shift so that they stay black on white.
    ShiftPixels(preview);
    FillWhite(preview, 0, 0, 16, 18);
    DrawLabel(0, hue_);
    DrawLabel(6, lightness_);
    DrawLabel(12, saturation_);
}

bool HlsDialog::Apply() {
    if (NoShift() || !picture_.HasSurface()) return false;
    // This overwrites the pixels, so a second call would shift the already shifted colours again.
    ShiftPixels(picture_.Surface());
    if (paletteCount_ <= 0) return true;
    const int count = std::min(paletteCount_, 256);
    for (int i = 0; i < count; ++i) picture_.palette[i] = Shifted(picture_.palette[i]);
    for (COLORREF* colour : toolColours_) {
        const PaletteEntry c = Shifted({RedOf(*colour), GreenOf(*colour), BlueOf(*colour)});
        *colour = MakeColour(c.red, c.green, c.blue);
    }
    if (picture_.hasTransparency) {
        // Read after the palette loop, so the transparent colour matches its shifted entry.
        const PaletteEntry t = picture_.palette[std::clamp(picture_.transparentIndex, 0, 255)];
        picture_.transparentRed = t.red;
        picture_.transparentGreen = t.green;
        picture_.transparentBlue = t.blue;
    }
    return true;
}

}  // namespace dorimo
