/*
 * Derives tip widths from their cells and supplies the blank set and the one shared current set.
 */
#include "pens/PenTips.h"

#include <algorithm>
#include <cstdlib>

namespace dorimo {

int TipWidth(const PenTip& tip) {
    int reach = 0;
    for (int row = 0; row < PenTip::kSide; ++row) {
        for (int col = 0; col < PenTip::kSide; ++col) {
            if (tip.At(row, col) == 0) continue;
            reach =
                std::max({reach, std::abs(row - PenTip::kCentre), std::abs(col - PenTip::kCentre)});
        }
    }
    // A non-zero cell at row 9, column 12 is 3 from the centre, giving width 4; an empty tip gives
    // 1.
    return 1 + reach;
}

void RecomputeWidths(pattern_set& set) {
    for (PenTip& tip : set.pattern) tip.width = static_cast<std::uint8_t>(TipWidth(tip));
}

pattern_set BlankPatternSet() {
    pattern_set set{};
    for (PenTip& tip : set.pattern) {
        tip.At(PenTip::kCentre, PenTip::kCentre) = 255;
        tip.width = 1;
    }
    return set;
}

pattern_set& CurrentPatternSet() {
    // Filled on the first call; later calls return the same object, edits included.
    static pattern_set current = BuiltInPatternSet();
    return current;
}

}  // namespace dorimo
