#pragma once

#include <optional>

#include "picture/Picture.h"
#include "platform/PixelBuffer.h"

namespace dorimo {

// The twelve command icons at the foot of the preview pane, numbered 1 to 12.
enum BrowserIcon : int {
    kIconDelete = 1,
    kIconName = 2,
    kIconMove = 3,
    kIconJpeg = 4,
    kIconLock = 5,
    kIconMail = 6,
    kIconBeam = 7,
    kIconPrint = 8,
    kIconMemo = 9,
    kIconOpen = 10,
    kIconNew = 11,
    kIconInfo = 12,
};
inline constexpr int kIconCount = 12;
inline constexpr int kIconSize = 40;
inline constexpr int kPressedInactive = 99;

// Whether an icon's command is offered: NEW and INFO always; the others only with a picture
// shown (a message picture counts), JPG for a plain GIF or BMP, MEMO for a plain GIF, OPEN for
// anything but a decrypted copy.
bool IconIsActive(int icon, const Picture& shown);

// Where the bar lies in a pane of w × h pixels: one row of twelve when the screen is wide and
// the pane holds all twelve, else two rows of six; at the pane's foot, or at its top when the
// pane is shorter than the bar.
class IconBarLayout {
  public:
    IconBarLayout(int paneWidth, int paneHeight, bool wide);

    bool oneRow() const { return oneRow_; }
    // The bar's top row in the pane.
    int top() const { return top_; }
    // The icon's cell in pane coordinates, cut to the pane's height.
    Rect CellOf(int icon) const;
    // Where the icon's picture lies in the icon source (two rows of six).
    static Rect SourceOf(int icon);
    // The icon under a pane point: exactly the pixels the icons are drawn on.
    std::optional<int> IconAt(int x, int y) const;

  private:
    int width_;
    int height_;
    bool oneRow_;
    int top_;
};

}  // namespace dorimo
