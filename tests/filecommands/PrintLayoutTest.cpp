/*
 * Checks how a picture is scaled and centred on the printable area, by a table of page, size and
 * expected rectangle.
 */
#include "filecommands/PrintLayout.h"

#include <gtest/gtest.h>

namespace dorimo {
namespace {

struct Fit {
    const char* what;
    PageRect printable;
    int width, height;
    PageRect placed;
};

TEST(FitOnPage, KeepsTheProportionsAndCentresAlongTheFreeSide) {
    const PageRect page = {20, 30, 796, 1150};  // 776 × 1120
    // For 100 × 448 the scale is 1120 / 448 = 2.5, so the width is 250 and (776 − 250) / 2 = 263
    // stays free on each side: 20 + 263 = 283 to 533. For 3 × 1 the edges 33.3 and 66.7 are both
    // cut, to 33 and 66.
    const Fit cases[] = {
        {"the same proportions fill it", page, 388, 560, page},
        {"tall: full height, centred across", page, 100, 448, {283, 30, 533, 1150}},
        {"wide: full width, centred down", page, 194, 97, {20, 396, 796, 784}},
        {"no pixels: the whole rectangle", page, 0, 10, page},
        {"a third: truncated at the end", {0, 0, 100, 100}, 3, 1, {0, 33, 100, 66}},
    };
    for (const Fit& c : cases)
        EXPECT_EQ(FitOnPage(c.printable, c.width, c.height), c.placed) << c.what;
}

}  // namespace
}  // namespace dorimo
