/*
 * Merges changed rectangles into one pending rectangle; empty ones are skipped, so their position
 * cannot stretch the union.
 */
#include "peneditor/ScreenUpdate.h"

#include "picture/RectMath.h"

namespace dorimo {

void ScreenUpdate::Add(const Rect& changed) {
    if (IsEmpty(changed)) return;
    pending_ = IsEmpty(pending_) ? changed : UnionOf(pending_, changed);
}

Rect ScreenUpdate::Take() {
    const Rect taken = pending_;
    pending_ = {};
    return taken;
}

}  // namespace dorimo
