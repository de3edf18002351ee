#pragma once

#include <cstdint>

#include "picture/Picture.h"

namespace dorimo {

// The colour change of the HLS dialog: hue shifted by dH degrees (-180 to 180), lightness and
// saturation moved by dL and dS per cent (-100 to 100) of the way toward 0 (negative) or 255
// (positive), in integer arithmetic that truncates every division. With all three shifts 0 the
// colour is returned as it is: the integer round trip alone would darken some colours, pure red
// to (254, 0, 0).
PaletteEntry ShiftHLS(std::uint8_t red, std::uint8_t green, std::uint8_t blue, int dH, int dL,
                      int dS);

}  // namespace dorimo
