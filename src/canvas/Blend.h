#pragma once

#include <cstdint>

namespace dorimo {

// trunc(x / 255) for 0 <= x <= 65535, the range of a product of two bytes, by a multiply and a
// shift: blending runs for every cell of every stamp.
constexpr unsigned DivideBy255(unsigned x) {
    return (x * 0x8081u) >> 23;
}
// trunc(x / 255) for every 32-bit x.
constexpr std::uint32_t DivideBy255Wide(std::uint32_t x) {
    return static_cast<std::uint32_t>((std::uint64_t{x} * 0x80808081u) >> 39);
}

// A byte moved towards `colour` with weight `alpha` (0 to 255): trunc(colour × alpha / 255) +
// trunc(old × (255 − alpha) / 255), which never exceeds 255.
constexpr std::uint8_t BlendByte(std::uint8_t old, std::uint8_t colour, unsigned alpha) {
    return static_cast<std::uint8_t>(DivideBy255(colour * alpha) +
                                     DivideBy255(old * (255 - alpha)));
}

}  // namespace dorimo
