/*
 * Draws the parts of the pen editor straight into a pixel buffer: the sliders, the enlarged grid
 * of a tip, the palette and the mode buttons. The public functions return a rectangle of the
 * screen for the caller to refresh. A changed cell shows in DrawCell and again in DrawPalette; a
 * changed preview density shows in DrawSliders and DrawPalette. DrawGrid draws the cells itself,
 * so it needs no DrawCell after it.
 */
#include "peneditor/EditorDrawing.h"

#include <string>

#include "peneditor/EditorLayout.h"
#include "peneditor/ScreenUpdate.h"
#include "peneditor/SliderScale.h"
#include "pens/PenStamp.h"
#include "picture/Raster.h"
#include "platform/TextDraw.h"

namespace dorimo {
namespace {

using namespace editorlayout;

void FillGreyLevel(const PixelBuffer& screen, int x, int y, int w, int h, int level) {
    const auto v = static_cast<std::uint8_t>(level);
    FillColour(screen, x, y, w, h, v, v, v);
}

// "%.3d" of a value 0 to 255.
std::u16string ThreeDigits(int value) {
    // Holds for 0 to 999, since the hundreds are not reduced: 42 gives "042".
    return {char16_t(u'0' + value / 100), char16_t(u'0' + value / 10 % 10),
            char16_t(u'0' + value % 10)};
}

Rect DrawSlider(const PixelBuffer& screen, int x0, int value, const Rect& text) {
    constexpr int kRows = kSliderBottom - kSliderTop;  // 408 grey rows, black at the top
    for (int k = 0; k < kRows; ++k) {
        // The level runs from 0 in the first row to 4070 / 16 = 254 in the last.
        FillGreyLevel(screen, x0, kSliderTop + k, kSliderWidth, 1, (10 * k) / 16);
    }
    FillBlack(screen, x0, kSliderTop, kSliderWidth + 1, 1);
    FillBlack(screen, x0, kSliderBottom, kSliderWidth + 1, 1);
    FillBlack(screen, x0, kSliderTop, 1, kRows + 1);
    FillBlack(screen, x0 + kSliderWidth, kSliderTop, 1, kRows + 1);
    // Comes after the gradient, whose repainting removes the marker of the earlier value.
    InvertRect(screen, x0, SliderMarkerRow(value), kSliderWidth, 1);

    FillWhite(screen, text.x, text.y, text.w, text.h);
    DrawText(screen, text, ThreeDigits(value), FontSpec{}, MakeColour(0, 0, 0),
             kTextCentre | kTextVCentre | kTextSingleLine);
    ScreenUpdate changed;
    changed.Add({x0, kSliderTop, kSliderWidth + 1, kRows + 1});
    changed.Add(text);
    return changed.Take();
}

constexpr int kDigitWidth = 4;
constexpr int kDigitHeight = 7;

void DrawDigit(const PixelBuffer& screen, int x, int y, int digit, const EditorArt& art) {
    BlitRop(screen, x, y, kDigitWidth, kDigitHeight, art.digits.Surface(), kDigitWidth * digit, 0,
            SRCCOPY);
}

}  // namespace

Rect DrawSliders(const PixelBuffer& screen, int paintValue, int previewDensity) {
    ScreenUpdate changed;
    changed.Add(DrawSlider(screen, kPaintSliderX, paintValue, kPaintValueText));
    changed.Add(DrawSlider(screen, kDensitySliderX, previewDensity, kDensityValueText));
    return changed.Take();
}

Rect DrawCell(const PixelBuffer& screen, const PenTip& tip, int row, int col,
              const EditorArt& art) {
    // The + 1 steps past the grid line, and the size of kCellPitch - 1 stops short of the next, so
    // one cell can be redrawn without touching the lines.
    const int x = kGridOrigin + 1 + kCellPitch * col;
    const int y = kGridOrigin + 1 + kCellPitch * row;
    const int v = tip.At(row, col);
    FillGreyLevel(screen, x, y, kCellPitch - 1, kCellPitch - 1, 255 - v);
    if (v != 0) {
        FillWhite(screen, x, y, 3 * kDigitWidth, kDigitHeight);
        if (v >= 100) DrawDigit(screen, x, y, v / 100, art);
        // Leading zeros are left blank but the columns stay fixed: 7 is drawn in the third place,
        // 42 in the second and third, and 105 in all three, its middle zero included.
        if (v >= 100 || v / 10 % 10 != 0) DrawDigit(screen, x + kDigitWidth, y, v / 10 % 10, art);
        DrawDigit(screen, x + 2 * kDigitWidth, y, v % 10, art);
    }
    return {x, y, kCellPitch - 1, kCellPitch - 1};
}

Rect DrawGrid(const PixelBuffer& screen, const PenTip& tip, const EditorArt& art) {
    constexpr int kLength = kGridEnd - kGridOrigin;
    for (int line = kGridOrigin; line <= kGridEnd; line += kCellPitch) {
        FillBlack(screen, line, kGridOrigin, 1, kLength);
        FillBlack(screen, kGridOrigin, line, kLength, 1);
    }
    // Ticks outside the grid mark the middle row and column.
    constexpr int kMiddle = kGridOrigin + kCellPitch * PenTip::kCentre;
    FillBlack(screen, kGridOrigin - 2, kMiddle, 2, kCellPitch + 1);
    FillBlack(screen, kGridEnd + 1, kMiddle, 2, kCellPitch + 1);
    FillBlack(screen, kMiddle, kGridOrigin - 2, kCellPitch + 1, 2);
    FillBlack(screen, kMiddle, kGridEnd + 1, kCellPitch + 1, 2);
    for (int row = 0; row < PenTip::kSide; ++row) {
        for (int col = 0; col < PenTip::kSide; ++col) DrawCell(screen, tip, row, col, art);
    }
    // Takes in the ticks: from 2 pixels before the origin to 2 past kGridEnd is kLength + 5
    // pixels, both ends counted.
    return {kGridOrigin - 2, kGridOrigin - 2, kLength + 5, kLength + 5};
}

Rect DrawPalette(const PixelBuffer& screen, const pattern_set& set, int currentTip,
                 int previewDensity) {
    // The white ground wipes the old shapes, since cells of 0 are skipped below and draw nothing.
    FillWhite(screen, kPalette.x, kPalette.y, kPalette.w, kPalette.h);
    for (int k = 0; k <= kPaletteColumns; ++k) {
        FillBlack(screen, kPaletteLeft + kPaletteBox * k, kPaletteTop, 1, kPalette.h);
    }
    for (int k = 0; k <= kPaletteRows; ++k) {
        FillBlack(screen, kPaletteLeft, kPaletteTop + kPaletteBox * k, kPalette.w, 1);
    }
    const auto boxX = [](int tip) {
        return kPaletteLeft + 1 + kPaletteBox * (tip % kPaletteColumns);
    };
    const auto boxY = [](int tip) {
        return kPaletteTop + 1 + kPaletteBox * (tip / kPaletteColumns);
    };
    for (int i = 0; i < pattern_set::kTipCount; ++i) {
        const PenTip& tip = set.pattern[i];
        for (int row = 0; row < PenTip::kSide; ++row) {
            for (int col = 0; col < PenTip::kSide; ++col) {
                if (const int cell = tip.At(row, col); cell != 0) {
                    BlendPixel(screen, boxX(i) + col, boxY(i) + row, MakeColour(0, 0, 0),
                               CellWeight(cell, previewDensity));
                }
            }
        }
    }
    // Tinted last, over the finished shapes. currentTip is not checked, so it must be a valid tip
    // index, 0 to kTipCount - 1.
    TintRect(screen, boxX(currentTip), boxY(currentTip), kPaletteBox - 1, kPaletteBox - 1);
    return {kPalette.x, kPalette.y, kPalette.w + 1, kPalette.h + 1};
}

Rect DrawModeButtons(const PixelBuffer& screen, int eraserMode, const EditorArt& art) {
    BlitRop(screen, kButtonsLeft, kButtonsTop, 2 * kButtonSize, kButtonSize,
            art.modeButtons.Surface(), 0, 0, SRCCOPY);
    // eraserMode picks the half: 0 tints the left button, 1 the right. The blit above has already
    // wiped the tint of the previous mode.
    TintRect(screen, kButtonsLeft + kButtonSize * eraserMode, kButtonsTop, kButtonSize,
             kButtonSize);
    return {kButtonsLeft, kButtonsTop, 2 * kButtonSize, kButtonSize};
}

}  // namespace dorimo
