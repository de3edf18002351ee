/*
 * Keeps a two-colour swatch in step with the edited colour: each change is clamped into newColour,
 * then both halves are painted again into the one buffer that the constructor creates.
 */
#include "dialogs/RgbDialog.h"

#include <algorithm>

namespace dorimo {
namespace {

std::uint8_t Channel(int value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

}  // namespace

RgbDialog::RgbDialog(const DigitStrip& digits, PaletteEntry oldColour)
    : oldColour(oldColour), newColour(oldColour), digits_(digits) {
    swatch_.Create(kSwatchWidth, kSwatchHeight);
    Draw();
}

void RgbDialog::SetColour(int red, int green, int blue) {
    newColour = {Channel(red), Channel(green), Channel(blue)};
    Draw();
}

void RgbDialog::Draw() {
    if (!swatch_.Exists()) return;
    DrawHalf(0, oldColour);
    DrawHalf(kHalfWidth, newColour);
}

void RgbDialog::DrawHalf(int x, PaletteEntry colour) {
    const PixelBuffer swatch = swatch_.View();
    FillColour(swatch, x, 0, kHalfWidth, kSwatchHeight, colour.red, colour.green, colour.blue);
    // The box goes over the fill and under the digits; three rows 6 apart need its 18 lines.
    FillWhite(swatch, x, 0, 16, 18);
    DrawNumber3(swatch, x, 0, colour.red, digits_);
    DrawNumber3(swatch, x, 6, colour.green, digits_);
    DrawNumber3(swatch, x, 12, colour.blue, digits_);
}

}  // namespace dorimo
