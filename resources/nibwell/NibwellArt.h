#pragma once

#include <cstdint>
#include <span>

namespace dorimo::nibwellart {

// A bitmap drawn at build time: 24-bit bottom-up blue-green-red rows, each padded to 4 bytes.
struct Bitmap {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::span<const std::uint8_t> bits;
};

// 80 × 40: the pen button (left) and the eraser button (right), 40 × 40 each, labelled in
// Japanese or in English.
Bitmap ModeButtons();
Bitmap EnglishModeButtons();
// 40 × 7: the digits 0 to 9, each 4 pixels wide, digit d at x = 4·d, black on white.
Bitmap Digits();

}  // namespace dorimo::nibwellart
