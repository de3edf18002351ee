/*
 * Checks ShiftHLS, which moves a colour's hue, lightness and saturation, against exact channel
 * values. One test runs hand-worked cases, the other sweeps a grid and compares with results that
 * follow from the input colour itself. Both go through Shift, which unpacks the returned
 * PaletteEntry, and ExpectColour, which compares channel by channel.
 */
#include "picture/HlsShift.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>

namespace dorimo {
namespace {

// Channels are int, so a failed comparison prints plain numbers; gtest shows a std::uint8_t as a
// character.
struct Rgb {
    int red, green, blue;
};

Rgb Shift(Rgb c, int dH, int dL, int dS) {
    const PaletteEntry e =
        ShiftHLS(std::uint8_t(c.red), std::uint8_t(c.green), std::uint8_t(c.blue), dH, dL, dS);
    return {e.red, e.green, e.blue};
}

void ExpectColour(Rgb actual, Rgb expected, const std::string& what) {
    EXPECT_EQ(actual.red, expected.red) << what;
    EXPECT_EQ(actual.green, expected.green) << what;
    EXPECT_EQ(actual.blue, expected.blue) << what;
}

// Values worked by hand from the integer rules: each division truncates, and a shift of hue
// alone still goes through the rounded lightness (pure red loses one step).
TEST(ShiftHLS, FollowsTheIntegerRules) {
    struct Case {
        Rgb in;
        int dH, dL, dS;
        Rgb out;
    };
    // In the first case lightness is (255 + 0) / 2 = 127, so the strongest channel comes back as 2
    // × 127 = 254.
    for (const Case& c : std::initializer_list<Case>{
             {{255, 0, 0}, -120, 0, 0, {0, 0, 254}},
             {{255, 0, 0}, 1, 0, 0, {254, 4, 0}},
             {{200, 100, 50}, 30, 10, -20, {195, 176, 81}},
             {{12, 200, 99}, -170, -35, 60, {134, 4, 53}},
             {{90, 60, 240}, 180, 55, -5, {233, 247, 167}},
             {{128, 128, 128}, 77, 20, 40, {135, 112, 194}},  // grey gains saturation, hue 180
         }) {
        ExpectColour(Shift(c.in, c.dH, c.dL, c.dS), c.out,
                     std::to_string(c.in.red) + "," + std::to_string(c.in.green) + "," +
                         std::to_string(c.in.blue) + " by " + std::to_string(c.dH) + "/" +
                         std::to_string(c.dL) + "/" + std::to_string(c.dS));
    }
}

// Over a grid of colours: the whole-range cases hold for every one.
TEST(ShiftHLS, WholeRangeShiftsOnEveryColour) {
    for (int r = 0; r < 256; r += 17) {
        for (int g = 0; g < 256; g += 15) {
            for (int b = 0; b < 256; b += 51) {
                const Rgb c{r, g, b};
                const std::string what =
                    std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b);
                // With all three shifts zero the colour must return unchanged, even pure red,
                // which a hue shift alone takes to 254.
                ExpectColour(Shift(c, 0, 0, 0), c, what + " unshifted");
                ExpectColour(Shift(c, 90, -100, 30), {0, 0, 0}, what + " lightness -100");
                ExpectColour(Shift(c, -60, 100, -30), {255, 255, 255}, what + " lightness +100");
                // Removing all saturation leaves the truncated lightness in each channel, whatever
                // the hue shift: (255, 0, 102) gives 255 / 2 = 127.
                const int l = (std::max({r, g, b}) + std::min({r, g, b})) / 2;
                ExpectColour(Shift(c, 45, 0, -100), {l, l, l}, what + " saturation -100");
                // The steps 17, 15 and 51 meet only at 0 and 255, so the greys reaching this check
                // are black and white.
                if (r == g && g == b) {
                    ExpectColour(Shift(c, 120, 0, 0), c, what + " grey under a hue shift");
                }
            }
        }
    }
}

}  // namespace
}  // namespace dorimo
