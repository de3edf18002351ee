#pragma once

#include <cstring>
#include <string>

#include "picture/Picture.h"

namespace dorimo::testing {

// A loaded, editable JPEG-kind picture of one colour, or of a gradient that tells pixels apart.
inline void MakePicture(Picture& picture, int width, int height, COLORREF colour = 0xFFFFFF) {
    picture.CreateSurface(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) picture.WritePixel(x, y, colour);
    }
    picture.kind = PictureKind::Jpeg;
    picture.SetLoaded(true);
    picture.frameCount = 1;
}

inline void MakeGradientPicture(Picture& picture, int width, int height) {
    MakePicture(picture, width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) picture.WritePixel(x, y, MakeColour(x & 255, y & 255, 77));
    }
}

// Names the first pixel at which two buffers of one size differ, or "" when they are equal.
inline std::string FirstDifference(const PixelBuffer& expected, const PixelBuffer& actual) {
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            const std::int64_t at = expected.OffsetOf(x, y);
            if (std::memcmp(expected.bits + at, actual.bits + at, 3) != 0) {
                return "first difference at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        }
    }
    return "";
}

}  // namespace dorimo::testing
