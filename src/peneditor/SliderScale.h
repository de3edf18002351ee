#pragma once

namespace dorimo {

// The sliders run from 255 at their top (y 10) to 0 at their bottom (y 418), 1.6 pixels a step.
int SliderValueAt(int y);
// The row of the slider's one-pixel marker for `value`.
int SliderMarkerRow(int value);

}  // namespace dorimo
