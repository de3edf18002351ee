#pragma once

#include <optional>

#include "browser/IconBar.h"
#include "picture/OffscreenBuffer.h"
#include "picture/Picture.h"
#include "picture/RectMath.h"

namespace dorimo {

// The preview pane's off-screen surface: W = max(240, w) by h + 80 pixels, rows 0 to h − 1 the
// visible pane, rows h to h + 79 the icon source (two rows of six icons) that the bar is rebuilt
// from without loading anything.
class PreviewPane {
  public:
    // The pane's rectangle in client coordinates.
    bool Create(const Rect& pane, bool wide);
    void Release();
    bool Exists() const { return surface_.Exists(); }

    const Rect& area() const { return pane_; }
    const IconBarLayout& bar() const { return bar_; }
    PixelBuffer surface() const { return surface_.View(); }

    // Where a picture goes: one that fits in the pane unscaled from the top-left, a larger one
    // scaled down to fit above the icon bar (the whole pane when the bar fills it).
    PreviewFit Fit() const;

    // Composes the visible rows: grey, the picture (when shown) where Fit places it, by area
    // averaging when it is scaled down, with its information line over it, the icon bar
    // multiplied over a lightened strip, the pressed icon tinted (1 ≤ pressed < 50) and the
    // inactive icons lightened. Nothing without a surface.
    void Compose(const Picture& picture, int pressedIcon) const;

    // The icon under a client point, if the point is on the bar.
    std::optional<int> IconAt(int x, int y) const;
    // Whether a client point lies strictly inside the pane.
    bool StrictlyInside(int x, int y) const;

  private:
    Rect pane_;
    IconBarLayout bar_{0, 0, false};
    OffscreenBuffer surface_;
};

}  // namespace dorimo
