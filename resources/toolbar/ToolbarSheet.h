#pragma once

#include <cstdint>
#include <span>

namespace dorimo {

// The canvas toolbar's sprite sheet, drawn at build time by DrawToolbarSheet: 240 × 610 pixels
// laid out as a 24-bit bottom-up blue-green-red buffer with 720-byte rows, the layout of the
// toolbar image it is copied into (at y 160).
inline constexpr int kToolbarSheetWidth = 240;
inline constexpr int kToolbarSheetTop = 160;
inline constexpr int kToolbarSheetHeight = 610;

std::span<const std::uint8_t> ToolbarSheetBits();

// The zoom cell's labels below 1:1, drawn by the same generator on a strip of their own in the
// sheet's pixel layout: 1/32, 1/24, 1/16, 1/12, 1/8, 1/6, 1/4, 1/3 and 1/2 from left to right.
inline constexpr int kReducedZoomLabelCount = 9;
inline constexpr int kReducedZoomLabelsWidth = 40 * kReducedZoomLabelCount;
inline constexpr int kReducedZoomLabelsHeight = 40;
inline constexpr int kReducedZoomDenominators[kReducedZoomLabelCount] = {32, 24, 16, 12, 8,
                                                                         6,  4,  3,  2};

std::span<const std::uint8_t> ReducedZoomLabelBits();

// Where each piece lies, in toolbar-image coordinates: the generator draws there and the
// toolbar and its tools blit from there.
namespace toolbarsheet {

struct Piece {
    int x, y, w, h;
};

// The collapsed strip's face: the picture corner, then the tool, zoom and undo cells.
inline constexpr Piece kStrip{0, 160, 40, 160};
// The panel's face: its frame and the tab row along the bottom.
inline constexpr Piece kPanel{40, 160, 200, 160};
// The spectrum the colour area shows for a full-colour picture.
inline constexpr Piece kSpectrum{0, 360, 200, 130};
// The file tab's save button, the small digits 0 to 9 beside it (5 × 5 each) and the tool tab's
// button that loads pen files.
inline constexpr Piece kSaveButton{0, 570, 120, 40};
inline constexpr Piece kDigits{120, 570, 50, 5};
inline constexpr Piece kLoadPenButton{200, 570, 40, 40};

// ×1, ×2, ×4 … ×32: the zoom cell for 1 << `k`.
constexpr Piece ZoomLabel(int k) {
    return {40 * k, 320, 40, 40};
}
// In the strip of labels below 1:1: the one for 1 / kReducedZoomDenominators[k].
constexpr Piece ReducedZoomLabel(int k) {
    return {40 * k, 0, 40, 40};
}
// The anti-alias check box, ticked or not.
constexpr Piece CheckBox(bool ticked) {
    return {210, ticked ? 385 : 365, 20, 15};
}
// The tool cell's label for a CanvasTool: view, pen, eraser, fill.
constexpr Piece ToolLabel(int tool) {
    return {40 * tool, 490, 40, 40};
}
// The colour tab's buttons: load palette, HLS, RGB, 256 colours, transparency, edit entry.
constexpr Piece ColourButton(int k) {
    return {40 * k, 530, 40, 40};
}
// The tool tab's buttons and strength sliders: pen, eraser, fill.
constexpr Piece ToolButton(int k) {
    return {0, 610 + 40 * k, 40, 40};
}
constexpr Piece Slider(int k) {
    return {40, 610 + 40 * k, 160, 30};
}

constexpr bool InSheet(Piece p) {
    return p.x >= 0 && p.w > 0 && p.x + p.w <= kToolbarSheetWidth && p.y >= kToolbarSheetTop &&
           p.h > 0 && p.y + p.h <= kToolbarSheetTop + kToolbarSheetHeight;
}
static_assert(InSheet(kStrip) && InSheet(kPanel) && InSheet(kSpectrum) && InSheet(kSaveButton) &&
              InSheet(kDigits) && InSheet(kLoadPenButton) && InSheet(ZoomLabel(0)) &&
              InSheet(ZoomLabel(5)) && InSheet(CheckBox(false)) && InSheet(CheckBox(true)) &&
              InSheet(ToolLabel(0)) && InSheet(ToolLabel(3)) && InSheet(ColourButton(5)) &&
              InSheet(ToolButton(2)) && InSheet(Slider(2)));

}  // namespace toolbarsheet
}  // namespace dorimo
