/*
 * Paints a test picture whose corners can be told apart and compares colours read back from a
 * screen or file with a tolerance, so a test can tell whether a picture is cropped, flipped or
 * turned.
 */
#include "qt/support/CornerPhoto.h"

#include <cstdlib>

namespace dorimo::qttest {

bool PaintCornerPhoto(Picture& photo, int width, int height, int square) {
    if (!photo.CreateSurface(width, height)) return false;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // With width 100 and square 10, left covers x 0 to 9 and right 90 to 99.
            const bool left = x < square, right = x >= width - square;
            const bool top = y < square, bottom = y >= height - square;
            photo.WritePixel(x, y,
                             top && left       ? kCornerRed
                             : top && right    ? kCornerGreen
                             : bottom && left  ? kCornerBlue
                             : bottom && right ? kCornerYellow
                                               : kCornerGrey);
        }
    }
    return true;
}

bool NearColour(QRgb shown, COLORREF expected) {
    // Each channel must be less than 24 away: an expected 220 accepts 197 to 243.
    return std::abs(qRed(shown) - RedOf(expected)) < 24 &&
           std::abs(qGreen(shown) - GreenOf(expected)) < 24 &&
           std::abs(qBlue(shown) - BlueOf(expected)) < 24;
}

}  // namespace dorimo::qttest
