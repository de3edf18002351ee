#pragma once

#include <cstdint>
#include <span>

namespace dorimo {

// The browser's artwork, drawn at build time by DrawIconBar, each a 24-bit bottom-up
// blue-green-red image with rows padded to 4 bytes:
// - the icon bar: 240 × 80, two rows of six 40 × 40 icons (DEL … INFO), white where the pane
//   shows through (the bar is laid over the pane with a multiply);
// - the icon help: each icon with its caption and what it does, 180 × 120 for narrow screens
//   and 360 × 240 for wide ones, in Japanese and in English.
inline constexpr int kIconBarWidth = 240;
inline constexpr int kIconBarHeight = 80;
inline constexpr int kNarrowHelpWidth = 180;
inline constexpr int kNarrowHelpHeight = 120;
inline constexpr int kWideHelpWidth = 360;
inline constexpr int kWideHelpHeight = 240;

std::span<const std::uint8_t> IconBarBits();
std::span<const std::uint8_t> IconHelpBits(bool wide, bool english);

}  // namespace dorimo
