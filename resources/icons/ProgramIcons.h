#pragma once

#include <cstdint>
#include <span>

namespace dorimo::icons {

// A program icon drawn at build time: 24-bit bottom-up blue-green-red rows, each padded to 4
// bytes (the layout of the suite's pictures).
struct Bitmap {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::span<const std::uint8_t> bits;
};

inline constexpr int kDorimoIconSize = 48;
inline constexpr int kNibwellIconSize = 64;

Bitmap DorimoIcon();   // a picture card with a stroke of colour and the pen that drew it
Bitmap NibwellIcon();  // an enlarged pen tip on its grid of cells

}  // namespace dorimo::icons
