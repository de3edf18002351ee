#pragma once

#include "picture/Raster.h"
#include "picture/UndoHistory.h"
#include "platform/PixelBuffer.h"
#include "tools/DrawState.h"

namespace dorimo {

// What the canvas's tools need from the toolbar: the shared drawing state, the picture's undo
// history (null while there is none), a repaint of the strip (after the first stroke the undo
// cell becomes active), and for their panels the toolbar's image, its digit glyphs and where it
// lies in the window.
class ToolbarLink {
  public:
    virtual DrawState& State() = 0;
    virtual UndoHistory* History() = 0;
    virtual void RepaintStrip() = 0;
    virtual PixelBuffer Image() const = 0;
    virtual DigitStrip Digits() const = 0;
    // The expanded toolbar's top-left corner in the window; the strip lies 40 pixels below it.
    virtual int Left() const = 0;
    virtual int Top() const = 0;
    // The strip in window coordinates. Collapsed near an edge it need not lie below (Left, Top).
    virtual Rect StripArea() const { return {Left(), Top() + 40, 40, 120}; }

  protected:
    ~ToolbarLink() = default;
};

}  // namespace dorimo
