#include <algorithm>
#include <cstdint>
#include <limits>

#include "picture/Raster.h"

namespace dorimo {
namespace {

constexpr int kGlyphSize = 5;

void DrawDigit(const PixelBuffer& dest, int x, int y, int digit, const DigitStrip& digits) {
    const std::int64_t glyphX = std::int64_t{digits.x} + kGlyphSize * digit;
    if (glyphX > std::numeric_limits<int>::max()) return;  // beyond every strip
    BlitMode(dest, x, y, kGlyphSize, kGlyphSize, digits.sheet, static_cast<int>(glyphX), digits.y,
             BlendMode::Multiply);
}

// Draws the last `places` digits of `number` right-aligned in `places` glyph cells from x,
// without leading zeros; the units digit is always drawn.
void DrawNumber(const PixelBuffer& dest, int x, int y, int number, int places,
                const DigitStrip& digits) {
    int divisor = 1;
    for (int i = 1; i < places; ++i) divisor *= 10;
    bool leading = true;
    for (int place = 0; place < places; ++place, divisor /= 10) {
        const int digit = number / divisor % 10;
        leading = leading && digit == 0 && divisor > 1;
        const std::int64_t left = std::int64_t{x} + kGlyphSize * place;
        // A place beyond the largest coordinate lies outside every buffer.
        if (left > std::numeric_limits<int>::max()) break;
        if (!leading) DrawDigit(dest, static_cast<int>(left), y, digit, digits);
    }
}

}  // namespace

void DrawNumber2(const PixelBuffer& dest, int x, int y, int number, const DigitStrip& digits) {
    DrawNumber(dest, x, y, std::clamp(number, 0, 99), 2, digits);
}

void DrawNumber3(const PixelBuffer& dest, int x, int y, int number, const DigitStrip& digits) {
    DrawNumber(dest, x, y, std::clamp(number, 0, 999), 3, digits);
}

}  // namespace dorimo
