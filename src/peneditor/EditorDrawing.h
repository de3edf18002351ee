#pragma once

#include "peneditor/EditorArt.h"
#include "pens/PenTips.h"
#include "platform/PixelBuffer.h"

// The parts of the editor's screen, each drawn whole into the 640 × 480 screen buffer. Every
// routine returns the rectangle it changed, for the copy to the window.
namespace dorimo {

// Both sliders with their markers and value texts.
Rect DrawSliders(const PixelBuffer& screen, int paintValue, int previewDensity);
// The lines and ticks of the grid and every cell of `tip`.
Rect DrawGrid(const PixelBuffer& screen, const PenTip& tip, const EditorArt& art);
// One cell of the grid: its grey square and, when it is not 0, its value label.
Rect DrawCell(const PixelBuffer& screen, const PenTip& tip, int row, int col, const EditorArt& art);
// All 24 tips as previews at `previewDensity`, the current one highlighted.
Rect DrawPalette(const PixelBuffer& screen, const pattern_set& set, int currentTip,
                 int previewDensity);
// The pen and eraser buttons, the chosen one highlighted.
Rect DrawModeButtons(const PixelBuffer& screen, int eraserMode, const EditorArt& art);

}  // namespace dorimo
