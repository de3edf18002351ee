/*
 * Decides which icons can be used with a given picture, and maps icon numbers to pixels and back.
 * The constructor settles the row count and the bar's top once; CellOf and IconAt both work from
 * them, so what is drawn and what is hit stay in step.
 */
#include "browser/IconBar.h"

#include <algorithm>

namespace dorimo {

bool IconIsActive(int icon, const Picture& shown) {
    if (icon == kIconNew || icon == kIconInfo) return true;
    if (icon < 1 || icon > kIconCount || !shown.IsLoaded()) return false;
    const bool plain = !shown.decrypted;
    switch (icon) {
        case kIconJpeg:
            return plain && (shown.kind == PictureKind::Gif || shown.kind == PictureKind::Bmp);
        case kIconMemo:
            return plain && shown.kind == PictureKind::Gif;
        case kIconOpen:
            return plain;
        default:
            return true;
    }
}

IconBarLayout::IconBarLayout(int paneWidth, int paneHeight, bool wide)
    : width_(paneWidth),
      height_(paneHeight),
      // At widths 440 to 479 one row would lose the twelfth icon; two rows keep them all.
      oneRow_(wide && paneWidth >= kIconCount * kIconSize),
      top_(std::max(0, paneHeight - (oneRow_ ? 1 : 2) * kIconSize)) {}

Rect IconBarLayout::CellOf(int icon) const {
    const int n = icon - 1;
    const int x = oneRow_ ? kIconSize * n : kIconSize * (n % 6);
    const int y = oneRow_ ? top_ : top_ + kIconSize * (n / 6);
    // Cut so that no cell reaches below the pane: at a height of 60 with two rows, the second
    // starts at 40 and keeps 20 pixels.
    return {x, y, kIconSize, std::clamp(height_ - y, 0, kIconSize)};
}

Rect IconBarLayout::SourceOf(int icon) {
    const int n = icon - 1;
    return {kIconSize * (n % 6), kIconSize * (n / 6), kIconSize, kIconSize};
}

std::optional<int> IconBarLayout::IconAt(int x, int y) const {
    const int columns = oneRow_ ? kIconCount : 6;
    if (x < 0 || x >= std::min(width_, columns * kIconSize) || y < top_ || y >= height_) {
        return std::nullopt;
    }
    const int row = (y - top_) / kIconSize;
    if (row >= (oneRow_ ? 1 : 2)) return std::nullopt;
    // With two rows, a point 85 across and 45 below the top is in row 1, column 2: 6 + 2 + 1 gives
    // icon 9.
    return row * 6 + x / kIconSize + 1;
}

}  // namespace dorimo
