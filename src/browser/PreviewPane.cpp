/*
 * Builds the preview image in one off-screen surface and answers which icon or area a client point
 * falls on. Create must succeed before Compose draws anything; it puts the icon art below the
 * visible rows, and each Compose repaints only the rows above it, reading the art from there.
 * Drawing and hit testing share the same bar layout.
 */
#include "browser/PreviewPane.h"

#include <algorithm>
#include <cstring>

#include "iconbar/IconBarArt.h"
#include "imagefiles/InfoOverlay.h"
#include "picture/Raster.h"

namespace dorimo {

bool PreviewPane::Create(const Rect& pane, bool wide) {
    pane_ = pane;
    bar_ = IconBarLayout(pane.w, pane.h, wide);
    // At least as wide as the icon art, so a pane narrower than the art still has all of it to
    // copy from.
    const int width = std::max(kIconBarWidth, pane.w);
    const int height = std::max(0, pane.h) + kIconBarHeight;
    // The pane and the bar layout are already replaced at this point, so they hold the new
    // geometry even when this fails.
    if (!surface_.Create(width, height)) return false;
    const PixelBuffer view = surface_.View();
    std::memset(view.bits, 255, static_cast<std::size_t>(view.byteSize));
    const PixelBuffer icons{const_cast<std::uint8_t*>(IconBarBits().data()), kIconBarWidth,
                            kIconBarHeight, static_cast<std::int32_t>(IconBarBits().size())};
    BlitRop(view, 0, std::max(0, pane.h), kIconBarWidth, kIconBarHeight, icons, 0, 0, SRCCOPY);
    return true;
}

void PreviewPane::Release() {
    surface_.Release();
}

PreviewFit PreviewPane::Fit() const {
    const int h = std::max(0, pane_.h);
    return {{pane_.w, h}, {pane_.w, bar_.top() > 0 ? bar_.top() : h}};
}

void PreviewPane::Compose(const Picture& picture, int pressedIcon) const {
    if (!Exists()) return;
    const PixelBuffer view = surface_.View();
    const int h = std::max(0, pane_.h);
    FillGrey(view, 0, 0, view.width, h);
    if (picture.IsLoaded() && picture.HasSurface()) {
        const Rect place = Fit().PlaceOf({picture.width(), picture.height()});
        if (place.w == picture.width() && place.h == picture.height()) {
            BlitRop(view, place.x, place.y, place.w, place.h, picture.Surface(), 0, 0, SRCCOPY);
        } else {
            BlitAreaAverage(view, place, picture.Surface());
        }
        DrawInfoLine(view, place, picture.info);
    }
    for (int icon = 1; icon <= kIconCount; ++icon) {
        const Rect cell = bar_.CellOf(icon);
        const Rect source = IconBarLayout::SourceOf(icon);
        LightenRect(view, cell.x, cell.y, cell.w, cell.h);
        // Source and target are the same surface but never overlap: cells end at the pane's foot
        // and the art starts at row h.
        BlitMode(view, cell.x, cell.y, cell.w, cell.h, view, source.x, h + source.y,
                 BlendMode::Multiply);
    }
    // The upper bound keeps kPressedInactive (99) from tinting a cell.
    if (pressedIcon >= 1 && pressedIcon < 50) {
        const Rect cell = bar_.CellOf(pressedIcon);
        TintRect(view, cell.x, cell.y, cell.w, cell.h);
    }
    // Comes after the tint, so an inactive icon is lightened even if it is the pressed one.
    for (int icon = 1; icon <= kIconCount; ++icon) {
        if (IconIsActive(icon, picture)) continue;
        const Rect cell = bar_.CellOf(icon);
        LightenRect(view, cell.x, cell.y, cell.w, cell.h);
    }
}

std::optional<int> PreviewPane::IconAt(int x, int y) const {
    return bar_.IconAt(x - pane_.x, y - pane_.y);
}

bool PreviewPane::StrictlyInside(int x, int y) const {
    // The border pixels are left out on all four sides: a pane at x = 10, 100 wide, accepts 11 to
    // 108.
    return x > pane_.x && x < pane_.x + pane_.w - 1 && y > pane_.y && y < pane_.y + pane_.h - 1;
}

}  // namespace dorimo
