#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace dorimo {

inline constexpr std::size_t kBlowfishPWords = 18;
inline constexpr std::size_t kBlowfishSBoxWords = 256;
inline constexpr std::size_t kBlowfishSWords = 4 * kBlowfishSBoxWords;

// The published initial values: the P-array, then the S-boxes S1..S4 one after the other.
extern const std::array<std::uint32_t, kBlowfishPWords> kBlowfishInitialP;
extern const std::array<std::uint32_t, kBlowfishSWords> kBlowfishInitialS;

}  // namespace dorimo
