#pragma once

#include "pens/PenTips.h"
#include "picture/Picture.h"
#include "platform/PixelBuffer.h"

namespace dorimo {

struct EditorPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const EditorPoint&, const EditorPoint&) = default;
};

// The scratch area where the current tip is tried out. Strokes land inside its frame only, so
// that a tip's spill never marks the parts of the screen around it; clearing removes them.
class TestArea {
  public:
    TestArea();

    // White with the caption again: every stroke is gone.
    void Clear();
    // One segment of a test stroke, in screen coordinates, stamped in black at `density` as the
    // canvas pen stamps; a segment of no length stamps once.
    void Stroke(const PenTip& tip, int density, EditorPoint from, EditorPoint to);
    // Copies the frame and the area's contents into the screen; returns the rectangle.
    Rect ShowOn(const PixelBuffer& screen) const;

  private:
    Picture scratch_;
};

}  // namespace dorimo
