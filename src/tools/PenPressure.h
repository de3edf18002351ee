#pragma once

#include "pens/PenTips.h"

namespace dorimo {

// What a pen tablet's pressure makes of the tip and the density chosen in the panel. The tips
// before the chosen one that grow up to it (each at most as wide as the next) form its run; when
// the run's first tip is narrower than the chosen one, pressure steps through the run, its first
// tip at the lightest touch and the chosen one at full pressure. Otherwise (the chosen tip
// starts its run, or the run does not grow) pressure scales the density from 0 to the chosen
// one. In the built-in set tips 1 to 11, 12 to 16 and 17 to 24 (counted from 1) are such runs.
struct PressedTip {
    int tip;
    int density;
    friend bool operator==(const PressedTip&, const PressedTip&) = default;
};

// `pressure` runs from 0 to 1.
PressedTip PressTip(const pattern_set& tips, int tip, int density, float pressure);

}  // namespace dorimo
