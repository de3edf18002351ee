#include "picture/HlsShift.h"

#include <algorithm>

namespace dorimo {
namespace {

// Degrees into 0..359, also for the negative sums a shift can make.
int Degrees(int h) {
    return (h % 360 + 360) % 360;
}

// A lightness or saturation moved by `percent` of the way toward 0 or 255.
int Moved(int value, int percent) {
    return percent < 0 ? value + value * percent / 100 : value + (255 - value) * percent / 100;
}

// One channel from the two lightness bounds m1 and m2 at hue h.
int Channel(int m1, int m2, int h) {
    h = Degrees(h);
    if (h < 60) return m1 + (m2 - m1) * h / 60;
    if (h < 180) return m2;
    if (h < 240) return m1 + (m2 - m1) * (240 - h) / 60;
    return m1;
}

}  // namespace

PaletteEntry ShiftHLS(std::uint8_t red, std::uint8_t green, std::uint8_t blue, int dH, int dL,
                      int dS) {
    if (dH == 0 && dL == 0 && dS == 0) return {red, green, blue};
    const int max = std::max({red, green, blue});
    const int min = std::min({red, green, blue});
    const int lightness = (max + min) / 2;
    int saturation = 0;
    int hue = 180;
    if (max != min) {
        const int d = max - min;
        saturation = lightness <= 127 ? 255 * d / (max + min) : 255 * d / (510 - max - min);
        if (red == max) {
            hue = 60 * (green - blue) / d;
        } else if (green == max) {
            hue = 60 * (blue - red) / d + 120;
        } else {
            hue = 60 * (red - green) / d + 240;
        }
        hue = Degrees(hue);
    }
    const int h = Degrees(hue + dH);
    const int l = Moved(lightness, dL);
    const int s = Moved(saturation, dS);
    if (s == 0) return {std::uint8_t(l), std::uint8_t(l), std::uint8_t(l)};
    const int m2 = l < 128 ? (s + 255) * l / 255 : s + l - s * l / 255;
    const int m1 = 2 * l - m2;
    return {std::uint8_t(Channel(m1, m2, h + 120)), std::uint8_t(Channel(m1, m2, h)),
            std::uint8_t(Channel(m1, m2, h - 120))};
}

}  // namespace dorimo
