#include "peneditor/SliderScale.h"

#include <algorithm>

#include "peneditor/EditorLayout.h"

namespace dorimo {

int SliderValueAt(int y) {
    // Integer division truncates toward zero, so positions above the top stay at 255 only after
    // the clamp.
    return std::clamp(255 + (10 * (editorlayout::kSliderTop - y)) / 16, 0, 255);
}

int SliderMarkerRow(int value) {
    return editorlayout::kSliderBottom - (value * 16) / 10;
}

}  // namespace dorimo
