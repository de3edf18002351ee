/*
 * Provides a screen for canvas tests that stores each copy's area and position but ignores the
 * pixels, so tests can check what was repainted.
 */
#pragma once

#include <vector>

#include "canvas/CanvasScreen.h"
#include "picture/PictureFixtures.h"

namespace dorimo::testing {

// Records every copy to the screen.
class RecordingScreen : public CanvasScreen {
  public:
    struct Copy {
        Rect area;
        int x, y;
    };
    void CopyToScreen(const PixelBuffer&, const Rect& area, int x, int y) override {
        copies.push_back({area, x, y});
    }
    std::vector<Copy> copies;
};

}  // namespace dorimo::testing
