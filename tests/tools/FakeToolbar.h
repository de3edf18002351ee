#pragma once

#include "tools/ToolbarLink.h"

namespace dorimo::testing {

// A toolbar for tools driven without a canvas: its drawing state, the history it hands out, a
// count of strip repaints and a fixed place in the window.
class FakeToolbar : public ToolbarLink {
  public:
    DrawState state;
    UndoHistory* history = nullptr;
    int stripRepaints = 0;
    int left = 20;
    int top = 30;

    DrawState& State() override { return state; }
    UndoHistory* History() override { return history; }
    void RepaintStrip() override { ++stripRepaints; }
    PixelBuffer Image() const override { return {}; }
    DigitStrip Digits() const override { return {}; }
    int Left() const override { return left; }
    int Top() const override { return top; }
};

}  // namespace dorimo::testing
