#pragma once

#include <cstdint>

namespace dorimo {

// trunc(a × b / 255) for two bytes, as (a × b + 1) × 257 / 65536, which is exact over the whole
// range: a multiply and a shift instead of a division, and in 16-bit lanes one multiply-high, so
// loops of it become vector code.
constexpr std::uint8_t ScaleByte(std::uint8_t a, std::uint8_t b) {
    const auto product = static_cast<std::uint16_t>(a * b + 1);
    return static_cast<std::uint8_t>((std::uint32_t{product} * 257u) >> 16);
}

// trunc(x / 255) for every 32-bit x.
constexpr std::uint32_t DivideBy255Wide(std::uint32_t x) {
    return static_cast<std::uint32_t>((std::uint64_t{x} * 0x80808081u) >> 39);
}

// A byte moved towards `colour` with weight `alpha` (0 to 255): trunc(colour × alpha / 255) +
// trunc(old × (255 − alpha) / 255), which never exceeds 255.
constexpr std::uint8_t BlendByte(std::uint8_t old, std::uint8_t colour, std::uint8_t alpha) {
    return static_cast<std::uint8_t>(ScaleByte(colour, alpha) +
                                     ScaleByte(old, static_cast<std::uint8_t>(255 - alpha)));
}

// bytes[i] = add[i] + trunc(bytes[i] × keep[i] / 255): a row of blends prepared as what each
// byte gains and the share of it that stays.
inline void BlendBytes(std::uint8_t* __restrict bytes, const std::uint8_t* __restrict add,
                       const std::uint8_t* __restrict keep, int count) {
    for (int i = 0; i < count; ++i) {
        bytes[i] = static_cast<std::uint8_t>(add[i] + ScaleByte(bytes[i], keep[i]));
    }
}

}  // namespace dorimo
