/*
 * Fits a picture into a page rectangle by comparing the scales that would fill its width and its
 * height; the smaller one is used, and the other side is centred.
 */
#include "filecommands/PrintLayout.h"

namespace dorimo {

PageRect FitOnPage(const PageRect& printable, int width, int height) {
    if (width <= 0 || height <= 0) return printable;
    const float rw = static_cast<float>(printable.right - printable.left);
    const float rh = static_cast<float>(printable.bottom - printable.top);
    const float sx = rw / static_cast<float>(width);
    const float sy = rh / static_cast<float>(height);
    // The height decides: 100 × 200 in a rectangle of 800 × 1000 at 0, 0 has scales 8 and 5, is
    // drawn 500 wide and runs from x 150 to 650.
    if (sx > sy) {
        const float drawn = sy * static_cast<float>(width);
        const int x = static_cast<int>(static_cast<float>(printable.left) + (rw - drawn) * 0.5f);
        return {x, printable.top, x + static_cast<int>(drawn), printable.bottom};
    }
    if (sy > sx) {
        const float drawn = sx * static_cast<float>(height);
        const int y = static_cast<int>(static_cast<float>(printable.top) + (rh - drawn) * 0.5f);
        return {printable.left, y, printable.right, y + static_cast<int>(drawn)};
    }
    return printable;
}

}  // namespace dorimo
