#pragma once

#include <cstdint>

namespace dorimo {

// The largest picture a reader will make a surface for. The sizes come from outside bytes, so a
// tiny file must not be able to ask for gigabytes: each side fits 16 bits, as on the handheld,
// and the pixel count is capped so that a picture and its undo copy stay well below a gigabyte.
constexpr std::int64_t kMaxPictureSide = 65535;
constexpr std::int64_t kMaxPicturePixels = 50'000'000;

constexpr bool PictureSizeAcceptable(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxPicturePixels;
}

}  // namespace dorimo
