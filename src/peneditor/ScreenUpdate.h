#pragma once

#include "platform/PixelBuffer.h"

namespace dorimo {

// The part of the screen buffer that still has to be copied to the window: the smallest
// rectangle around everything added since it was last taken.
class ScreenUpdate {
  public:
    void Add(const Rect& changed);
    // The rectangle to copy (empty when nothing changed); starts a new collection.
    Rect Take();

  private:
    Rect pending_;
};

}  // namespace dorimo
