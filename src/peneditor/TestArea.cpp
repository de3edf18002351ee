#include "peneditor/TestArea.h"

#include <cstdlib>

#include "peneditor/EditorLayout.h"
#include "pens/PenStamp.h"
#include "picture/Raster.h"
#include "platform/TextDraw.h"
#include "platform/Translation.h"

namespace dorimo {
namespace {

using editorlayout::kTestArea;
using editorlayout::kTestCaption;

// The strokes are stamped into a scratch buffer that reaches kMargin pixels past the inside of
// the frame, so a stamp's top-left corner (9 pixels up and left of the pointer) never becomes
// negative there and lands exactly where it would on the screen. Only the inside is shown.
constexpr int kMargin = 10;
constexpr Rect kInside{kTestArea.x + 1, kTestArea.y + 1, kTestArea.w - 2, kTestArea.h - 2};
constexpr int kOriginX = kInside.x - kMargin;
constexpr int kOriginY = kInside.y - kMargin;

constexpr COLORREF kInk = MakeColour(0, 0, 0);

}  // namespace

TestArea::TestArea() {
    scratch_.CreateSurface(kInside.w + 2 * kMargin, kInside.h + 2 * kMargin);
    Clear();
}

void TestArea::Clear() {
    const PixelBuffer scratch = scratch_.Surface();
    FillWhite(scratch, 0, 0, scratch.width, scratch.height);
    const Rect caption{kTestCaption.x - kOriginX, kTestCaption.y - kOriginY, kTestCaption.w,
                       kTestCaption.h};
    DrawText(scratch, caption, Tr(u"テストエリア\r\n右クリックでクリア"), FontSpec{}, kInk,
             kTextLeft);
}

void TestArea::Stroke(const PenTip& tip, int density, EditorPoint from, EditorPoint to) {
    const PixelBuffer scratch = scratch_.Surface();
    const PreparedTip prepared(tip, density);
    const int x0 = from.x - kOriginX, y0 = from.y - kOriginY;
    const int x1 = to.x - kOriginX, y1 = to.y - kOriginY;
    const int dx = x1 - x0, dy = y1 - y0;
    // One stamp per pixel step along the longer axis, the start point not again (a segment of no
    // length stamps once). The other coordinate is worked out afresh at every step, as the
    // canvas pen does, so the stroke ends exactly on the pointer and looks as it will there.
    if (dx == 0 && dy == 0) {
        StampVerticalFraction(scratch, prepared, float(x1), float(y0), kInk);
    } else if (std::abs(dx) >= std::abs(dy)) {
        const int step = dx > 0 ? 1 : -1;
        const double slope = double(dy) / std::abs(dx);
        for (int k = 1; k <= std::abs(dx); ++k) {
            StampVerticalFraction(scratch, prepared, float(x0 + k * step), float(y0 + k * slope),
                                  kInk);
        }
    } else {
        const int step = dy > 0 ? 1 : -1;
        const double slope = double(dx) / std::abs(dy);
        for (int k = 1; k <= std::abs(dy); ++k) {
            StampHorizontalFraction(scratch, prepared, float(x0 + k * slope), float(y0 + k * step),
                                    kInk);
        }
    }
}

Rect TestArea::ShowOn(const PixelBuffer& screen) const {
    FillBlack(screen, kTestArea.x, kTestArea.y, kTestArea.w, 1);
    FillBlack(screen, kTestArea.x, kTestArea.y + kTestArea.h - 1, kTestArea.w, 1);
    FillBlack(screen, kTestArea.x, kTestArea.y, 1, kTestArea.h);
    FillBlack(screen, kTestArea.x + kTestArea.w - 1, kTestArea.y, 1, kTestArea.h);
    BlitRop(screen, kInside.x, kInside.y, kInside.w, kInside.h, scratch_.Surface(), kMargin,
            kMargin, SRCCOPY);
    return kTestArea;
}

}  // namespace dorimo
