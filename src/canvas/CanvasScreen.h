#pragma once

#include "platform/PixelBuffer.h"

namespace dorimo {

// Where the canvas's composed back buffer reaches the window: one block transfer per refresh.
class CanvasScreen {
  public:
    // Copies `area` of `back` (view coordinates) to the window at (x, y).
    virtual void CopyToScreen(const PixelBuffer& back, const Rect& area, int x, int y) = 0;

  protected:
    ~CanvasScreen() = default;
};

}  // namespace dorimo
