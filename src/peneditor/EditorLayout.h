#pragma once

#include "platform/PixelBuffer.h"

// Where everything sits on the pen editor's 640 × 480 screen, in window pixels.
namespace dorimo::editorlayout {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// The enlarged tip: 19 × 19 cells of 20 pixels inside the lines at 10 and 390.
constexpr int kGridOrigin = 10;
constexpr int kGridEnd = 390;
constexpr int kCellPitch = 20;

// The two sliders share one look; the paint value on the left, the preview density on the right.
constexpr int kPaintSliderX = 400;
constexpr int kDensitySliderX = 616;
constexpr int kSliderTop = 10;
constexpr int kSliderBottom = 418;
constexpr int kSliderWidth = 20;
constexpr Rect kPaintValueText{398, 420, 27, 20};
constexpr Rect kDensityValueText{614, 420, 26, 20};

// 8 × 3 boxes of 22 pixels, one preview per tip.
constexpr int kPaletteLeft = 430;
constexpr int kPaletteTop = 10;
constexpr int kPaletteBox = 22;
constexpr int kPaletteColumns = 8;
constexpr int kPaletteRows = 3;
constexpr Rect kPalette{kPaletteLeft, kPaletteTop, kPaletteBox* kPaletteColumns,
                        kPaletteBox* kPaletteRows};

// The scratch area where the tip is tried out, framed by one-pixel black lines.
constexpr Rect kTestArea{430, 90, 176, 300};
constexpr Rect kTestCaption{432, 92, 172, 36};

// The pen and eraser buttons, 40 × 40 each.
constexpr int kButtonsLeft = 310;
constexpr int kButtonsTop = 400;
constexpr int kButtonSize = 40;

}  // namespace dorimo::editorlayout
