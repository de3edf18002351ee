#pragma once

#include "picture/Picture.h"

namespace dorimo {

// The editor's own copies of its two bitmaps: the pen and eraser buttons (80 × 40) and the
// small digits (40 × 7, digit d at x = 4·d).
struct EditorArt {
    EditorArt();

    Picture modeButtons;
    Picture digits;
};

}  // namespace dorimo
