/*
 * Walks back from the chosen tip to the start of its growing run, then turns pressure into a tip
 * of that run or a share of the density.
 */
#include "tools/PenPressure.h"

#include <algorithm>
#include <cmath>

namespace dorimo {

PressedTip PressTip(const pattern_set& tips, int tip, int density, float pressure) {
    pressure = std::clamp(pressure, 0.0f, 1.0f);
    int first = tip;
    while (first > 0 && TipWidth(tips.pattern[first - 1]) <= TipWidth(tips.pattern[first])) {
        --first;
    }
    if (TipWidth(tips.pattern[first]) < TipWidth(tips.pattern[tip])) {
        const int count = tip - first + 1;
        // In a run of 5, pressure 0.5 gives step 2; 1.0 gives 5, held at 4.
        const int step =
            std::min(count - 1, static_cast<int>(pressure * static_cast<float>(count)));
        return {first + step, density};
    }
    return {tip, static_cast<int>(std::lround(pressure * static_cast<float>(density)))};
}

}  // namespace dorimo
