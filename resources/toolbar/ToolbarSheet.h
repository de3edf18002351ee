#pragma once

#include <cstdint>
#include <span>

namespace dorimo {

// The canvas toolbar's sprite sheet, drawn at build time by DrawToolbarSheet: 240 × 610 pixels
// laid out as a 24-bit bottom-up blue-green-red buffer with 720-byte rows, the layout of the
// toolbar image it is copied into (at y 160).
inline constexpr int kToolbarSheetWidth = 240;
inline constexpr int kToolbarSheetHeight = 610;

std::span<const std::uint8_t> ToolbarSheetBits();

}  // namespace dorimo
