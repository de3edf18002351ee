/*
 * Works out which part of the picture shows in the view and composes it with the toolbar in a back
 * buffer, which is then copied to the window. On each axis, pic is where the picture starts in the
 * view, vis how many view pixels it covers, and scroll the first picture pixel shown. Layout, zoom
 * and pan calls only change these numbers, so a redraw has to follow before anything is seen. A
 * picture that fits has scroll 0, while one larger than the view has pic 0.
 */
#include "canvas/CanvasView.h"

#include <algorithm>

#include "picture/Raster.h"
#include "picture/RectMath.h"

namespace dorimo {
bool CanvasView::Place(int x, int y, int width, int height) {
    viewX = x;
    viewY = y;
    viewW = width;
    viewH = height;
    // Only the buffer and the view's rectangle are set here, so a layout call must follow. If the
    // buffer can't be made, the redraws do nothing.
    return back_.Create(width, height);
}

void CanvasView::LayoutInitial(const Picture& picture) {
    const int w = picture.width(), h = picture.height();
    visW = std::min(viewW, w);
    visH = std::min(viewH, h);
    // The layout is for 1:1. In a view 400 wide, a picture 1000 wide gets picX 0 and scrollX 300,
    // and one 100 wide gets picX 150 and scrollX 0.
    picX = std::max(viewW / 2 - w / 2, 0);
    picY = std::max(viewH / 2 - h / 2, 0);
    scrollX = w > viewW ? (w - visW) / 2 : 0;
    scrollY = h > viewH ? (h - visH) / 2 : 0;
}

std::optional<Point> CanvasView::PicturePointAt(const Picture& picture, int x, int y,
                                                ZoomStep zoom) const {
    if (x < picX || x > picX + visW || y < picY || y > picY + visH) return std::nullopt;
    const Point point = MapToPicture(x, y, zoom);
    if (!zoom.Reduces()) return point;
    // A block cut short by the picture's edge has its middle further in.
    return Point{ClampLowWins(point.x, 0, picture.width() - 1),
                 ClampLowWins(point.y, 0, picture.height() - 1)};
}

Point CanvasView::MapToPicture(int x, int y, ZoomStep zoom) const {
    // There is no bounds check: a position outside the picture gives a point outside it, which
    // callers have to clamp or rule out.
    return {Saturated(scrollX + zoom.PixelAt(x - picX)),
            Saturated(scrollY + zoom.PixelAt(y - picY))};
}

void CanvasView::Rezoom(const Picture& picture, ZoomStep oldZoom, ZoomStep zoom) {
    // One axis at a time; the picture point at the centre of what was visible stays there.
    auto axis = [zoom, oldZoom](int size, int view, std::int32_t& vis, std::int32_t& pic,
                                std::int32_t& scroll) {
        // The old visible size is needed for the old centre, so it is taken before vis is
        // overwritten.
        const int v0 = vis;
        const std::int64_t shown = zoom.Shown(size);
        vis = static_cast<std::int32_t>(std::min<std::int64_t>(view, shown));
        // Below 1:1 the last block may be cut short: what shows ends with the picture.
        const std::int64_t s0 = std::min<std::int64_t>(oldZoom.PictureOf(v0), size - scroll);
        pic = ClampLowWins(Saturated(v0 / 2 - zoom.ScreenOf(scroll + s0 / 2) + pic), 0, view - vis);
        if (shown > view) {
            const std::int64_t s = zoom.PictureOf(vis);
            // Half the old span finds the centre and half the new span steps back from it. From
            // 1:1 to ×2 in a view of 400, with size 1000 and scroll 300, the centre is 300 + 200 =
            // 500. The new span is 200, so scroll becomes 400.
            scroll = ClampLowWins(Saturated(scroll + s0 / 2 - s / 2), 0, Saturated(size - s));
        } else {
            scroll = 0;
        }
    };
    axis(picture.width(), viewW, visW, picX, scrollX);
    axis(picture.height(), viewH, visH, picY, scrollY);
}

void CanvasView::ZoomAround(const Picture& picture, ZoomStep oldZoom, ZoomStep zoom, int x, int y) {
    // The point must be read before Rezoom, which replaces the offsets it is worked out from.
    const Point point = MapToPicture(x, y, oldZoom);
    Rezoom(picture, oldZoom, zoom);
    // Where the whole picture fits, Rezoom has placed it; otherwise scroll the point back.
    auto axis = [zoom](int point, int at, int size, int view, std::int32_t pic,
                       std::int32_t& scroll) {
        if (zoom.Shown(size) <= view) return;
        // This is MapToPicture solved for scroll. If picture column 400 was under x = 100, at ×2
        // that x is 50 columns in, so scroll becomes 350. Near the picture's edges the clamp wins
        // and the point shifts.
        scroll = ClampLowWins(Saturated(point - zoom.PixelAt(at - pic)), 0,
                              Saturated(size - zoom.PictureOf(view)));
    };
    axis(point.x, x, picture.width(), viewW, picX, scrollX);
    axis(point.y, y, picture.height(), viewH, picY, scrollY);
}

void CanvasView::ZoomCentred(const Picture& picture, ZoomStep oldZoom, ZoomStep zoom) {
    Rezoom(picture, oldZoom, zoom);
    CentreWhatFits(picture, zoom);
}

void CanvasView::Relayout(const Picture& picture, ZoomStep zoom) {
    // With the same zoom on both sides, only the fit to the view is worked out again.
    ZoomCentred(picture, zoom, zoom);
}

void CanvasView::CentreWhatFits(const Picture& picture, ZoomStep zoom) {
    // This relies on visW and visH from Rezoom, so it has to run after it.
    if (zoom.Shown(picture.width()) <= viewW) picX = (viewW - visW) / 2;
    if (zoom.Shown(picture.height()) <= viewH) picY = (viewH - visH) / 2;
}

PanAxes CanvasView::Pan(const Picture& picture, int dx, int dy, ZoomStep zoom) {
    auto axis = [zoom](int d, int size, int view, std::int32_t& pic, std::int32_t& scroll) {
        const std::int64_t shown = zoom.Shown(size);
        if (view < shown) {
            const std::int64_t move = zoom.PictureOf(d);
            // Scroll goes against the drag: pulling to the right shows what lies further left.
            scroll =
                ClampLowWins(Saturated(scroll - move), 0, Saturated(size - zoom.PictureOf(view)));
            // False means the drag was too short for even one picture pixel at this zoom. True
            // doesn't promise movement, as scroll may already be at its limit.
            return move != 0;
        }
        pic = ClampLowWins(pic + d, 0, static_cast<int>(view - shown));
        return true;
    };
    PanAxes moved;
    moved.x = axis(dx, picture.width(), viewW, picX, scrollX);
    moved.y = axis(dy, picture.height(), viewH, picY, scrollY);
    return moved;
}

void CanvasView::DrawPicturePart(const Picture& picture, ZoomStep zoom, const Rect& area) {
    const PixelBuffer back = back_.View();
    const Rect shown = IntersectionOf(area, {picX, picY, visW, visH});
    if (IsEmpty(shown)) return;
    const PixelBuffer source = picture.Surface();
    const int ox = shown.x - picX, oy = shown.y - picY;
    if (zoom.Reduces()) {
        const int r = zoom.reduction;
        BlitReduced(back, shown.x, shown.y, shown.w, shown.h, source,
                    Saturated(scrollX + std::int64_t{ox} * r),
                    Saturated(scrollY + std::int64_t{oy} * r), r);
        return;
    }
    const int m = zoom.magnification;
    if (m == 1) {
        BlitRop(back, shown.x, shown.y, shown.w, shown.h, source, scrollX + ox, scrollY + oy,
                SRCCOPY);
    } else {
        // The area may begin in the middle of an enlarged pixel. At ×8 an offset of 20 starts at
        // the third column shown, 4 view pixels into it.
        BlitZoomed(back, shown.x, shown.y, shown.w, shown.h, ox % m, oy % m, source,
                   scrollX + ox / m, scrollY + oy / m, m);
    }
}

void CanvasView::DrawPreview(const Picture& picture) {
    const int w = picture.width(), h = picture.height();
    const int shownW = std::min(viewW, w), shownH = std::min(viewH, h);
    // The preview is at 1:1 and centred whatever the zoom and scroll, and leaves both as they are.
    BlitRop(back_.View(), std::max(viewW / 2 - w / 2, 0), std::max(viewH / 2 - h / 2, 0), shownW,
            shownH, picture.Surface(), (w - shownW) / 2, (h - shownH) / 2, SRCCOPY);
}

void CanvasView::DrawIndicators(const Picture& picture, ZoomStep zoom) {
    const PixelBuffer back = back_.View();
    const std::int64_t zoomedW = zoom.Shown(picture.width());
    const std::int64_t zoomedH = zoom.Shown(picture.height());
    if (zoomedW > viewW) {
        DarkenRect(back, 0, 0, viewW, 16);
        // The light part's place and length are the shown share of the picture. For a view of 400,
        // a width of 1000 at ×2 and scroll 400, it starts at 160 and is 80 long.
        LightenRect(back, static_cast<int>(std::int64_t{viewW} * scrollX / picture.width()), 2,
                    static_cast<int>(std::int64_t{viewW} * viewW / zoomedW), 12);
    }
    if (zoomedH > viewH) {
        DarkenRect(back, 0, 0, 16, viewH);
        LightenRect(back, 2, static_cast<int>(std::int64_t{viewH} * scrollY / picture.height()), 12,
                    static_cast<int>(std::int64_t{viewH} * viewH / zoomedH));
    }
}

void CanvasView::RedrawAll(const Picture& picture, const CanvasToolbar& toolbar,
                           CanvasScreen& screen, bool indicators) {
    if (!picture.IsLoaded() || !back_.Exists()) return;
    const PixelBuffer back = back_.View();
    const Rect whole{0, 0, viewW, viewH};
    FillGrey(back, 0, 0, viewW, viewH);
    if (toolbar.state().preview) {
        DrawPreview(picture);
    } else {
        DrawPicturePart(picture, toolbar.state().zoomStep(), whole);
        if (indicators) DrawIndicators(picture, toolbar.state().zoomStep());
    }
    toolbar.Compose(whole, back);
    screen.CopyToScreen(back, whole, viewX, viewY);
}

void CanvasView::Redraw(const Picture& picture, const CanvasToolbar& toolbar, CanvasScreen& screen,
                        const Rect& area) {
    if (!picture.IsLoaded() || !back_.Exists()) return;
    if (toolbar.state().preview) {
        // The preview ignores the area asked for, so the whole view is drawn.
        RedrawAll(picture, toolbar, screen, false);
        return;
    }
    const Rect part = IntersectionOf(area, {0, 0, viewW, viewH});
    if (IsEmpty(part)) return;
    const PixelBuffer back = back_.View();
    FillGrey(back, part.x, part.y, part.w, part.h);
    // Indicators are not drawn here, so a partial redraw covers any that lie in its area.
    DrawPicturePart(picture, toolbar.state().zoomStep(), part);
    toolbar.Compose(part, back);
    screen.CopyToScreen(back, part, viewX + part.x, viewY + part.y);
}

void CanvasView::RefreshRequest(const Picture& picture, const CanvasToolbar& toolbar,
                                CanvasScreen& screen, const RedrawRequest& request) {
    const int count = std::min(request.count, RedrawRequest::kMaxRects);
    for (int i = 0; i < count; ++i) {
        const Rect& r = request.rects[i];
        // Left and top into the buffer; width and height no further than its edges.
        const int x = ClampLowWins(r.x, 0, viewW), y = ClampLowWins(r.y, 0, viewH);
        // The width isn't cut when the left edge is moved in: x = -10 with width 50 becomes 0 to
        // 50, a little more than asked for but never less.
        const int w = ClampLowWins(r.w, 0, viewW - x);
        const int h = ClampLowWins(r.h, 0, viewH - y);
        Redraw(picture, toolbar, screen, {x, y, w, h});
    }
}

}  // namespace dorimo
