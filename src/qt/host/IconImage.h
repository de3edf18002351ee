#pragma once

#include <QIcon>

#include <cstdint>
#include <span>

namespace dorimo {

// An icon from a 24-bit bottom-up blue-green-red bitmap with rows padded to 4 bytes.
QIcon IconFromBitmap(std::int32_t width, std::int32_t height, std::span<const std::uint8_t> bits);

}  // namespace dorimo
