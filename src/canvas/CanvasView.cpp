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
    return back_.Create(width, height);
}

void CanvasView::LayoutInitial(const Picture& picture) {
    const int w = picture.width(), h = picture.height();
    visW = std::min(viewW, w);
    visH = std::min(viewH, h);
    picX = std::max(viewW / 2 - w / 2, 0);
    picY = std::max(viewH / 2 - h / 2, 0);
    scrollX = w > viewW ? (w - visW) / 2 : 0;
    scrollY = h > viewH ? (h - visH) / 2 : 0;
}

std::optional<Point> CanvasView::PicturePointAt(int x, int y, int zoom) const {
    if (x < picX || x > picX + visW || y < picY || y > picY + visH) return std::nullopt;
    return MapToPicture(x, y, zoom);
}

Point CanvasView::MapToPicture(int x, int y, int zoom) const {
    return {scrollX + (x - picX) / zoom, scrollY + (y - picY) / zoom};
}

void CanvasView::Rezoom(const Picture& picture, int oldZoom, int zoom) {
    // One axis at a time; the picture point at the centre of what was visible stays there.
    auto axis = [zoom, oldZoom](int size, int view, std::int32_t& vis, std::int32_t& pic,
                                std::int32_t& scroll) {
        const int v0 = vis;
        vis = static_cast<std::int32_t>(std::min<std::int64_t>(view, std::int64_t{zoom} * size));
        const int s0 = v0 / oldZoom;
        pic = ClampLowWins(v0 / 2 - zoom * (scroll + s0 / 2) + pic, 0, view - vis);
        if (std::int64_t{zoom} * size > view) {
            const int s = vis / zoom;
            scroll = ClampLowWins(scroll + s0 / 2 - s / 2, 0, size - s);
        } else {
            scroll = 0;
        }
    };
    axis(picture.width(), viewW, visW, picX, scrollX);
    axis(picture.height(), viewH, visH, picY, scrollY);
}

void CanvasView::ZoomAround(const Picture& picture, int oldZoom, int zoom, int x, int y) {
    const Point point = MapToPicture(x, y, oldZoom);
    Rezoom(picture, oldZoom, zoom);
    // Where the whole picture fits, Rezoom has placed it; otherwise scroll the point back.
    auto axis = [zoom](int point, int at, int size, int view, std::int32_t pic,
                       std::int32_t& scroll) {
        if (std::int64_t{zoom} * size <= view) return;
        scroll = ClampLowWins(point - (at - pic) / zoom, 0, size - view / zoom);
    };
    axis(point.x, x, picture.width(), viewW, picX, scrollX);
    axis(point.y, y, picture.height(), viewH, picY, scrollY);
}

void CanvasView::Relayout(const Picture& picture, int zoom) {
    Rezoom(picture, zoom, zoom);
    if (std::int64_t{zoom} * picture.width() <= viewW) picX = (viewW - visW) / 2;
    if (std::int64_t{zoom} * picture.height() <= viewH) picY = (viewH - visH) / 2;
}

PanAxes CanvasView::Pan(const Picture& picture, int dx, int dy, int zoom) {
    auto axis = [zoom](int d, int size, int view, std::int32_t& pic, std::int32_t& scroll) {
        const std::int64_t zoomed = std::int64_t{zoom} * size;
        if (view < zoomed) {
            scroll = ClampLowWins(scroll - d / zoom, 0, size - view / zoom);
            return d / zoom != 0;
        }
        pic = ClampLowWins(pic + d, 0, static_cast<int>(view - zoomed));
        return true;
    };
    PanAxes moved;
    moved.x = axis(dx, picture.width(), viewW, picX, scrollX);
    moved.y = axis(dy, picture.height(), viewH, picY, scrollY);
    return moved;
}

void CanvasView::DrawPicturePart(const Picture& picture, int zoom, const Rect& area) {
    const PixelBuffer back = back_.View();
    const Rect shown = IntersectionOf(area, {picX, picY, visW, visH});
    if (IsEmpty(shown)) return;
    const PixelBuffer source = picture.Surface();
    const int ox = shown.x - picX, oy = shown.y - picY;
    if (zoom == 1) {
        BlitRop(back, shown.x, shown.y, shown.w, shown.h, source, scrollX + ox, scrollY + oy,
                SRCCOPY);
    } else {
        BlitZoomed(back, shown.x, shown.y, shown.w, shown.h, ox % zoom, oy % zoom, source,
                   scrollX + ox / zoom, scrollY + oy / zoom, zoom);
    }
}

void CanvasView::DrawPreview(const Picture& picture) {
    const int w = picture.width(), h = picture.height();
    const int shownW = std::min(viewW, w), shownH = std::min(viewH, h);
    BlitRop(back_.View(), std::max(viewW / 2 - w / 2, 0), std::max(viewH / 2 - h / 2, 0), shownW,
            shownH, picture.Surface(), (w - shownW) / 2, (h - shownH) / 2, SRCCOPY);
}

void CanvasView::DrawIndicators(const Picture& picture, int zoom) {
    const PixelBuffer back = back_.View();
    const std::int64_t zoomedW = std::int64_t{zoom} * picture.width();
    const std::int64_t zoomedH = std::int64_t{zoom} * picture.height();
    if (zoomedW > viewW) {
        DarkenRect(back, 0, 0, viewW, 16);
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
        DrawPicturePart(picture, std::max(toolbar.state().zoom, 1), whole);
        if (indicators) DrawIndicators(picture, std::max(toolbar.state().zoom, 1));
    }
    toolbar.Compose(whole, back);
    screen.CopyToScreen(back, whole, viewX, viewY);
}

void CanvasView::Redraw(const Picture& picture, const CanvasToolbar& toolbar, CanvasScreen& screen,
                        const Rect& area) {
    if (!picture.IsLoaded() || !back_.Exists()) return;
    if (toolbar.state().preview) {
        RedrawAll(picture, toolbar, screen, false);
        return;
    }
    const Rect part = IntersectionOf(area, {0, 0, viewW, viewH});
    if (IsEmpty(part)) return;
    const PixelBuffer back = back_.View();
    FillGrey(back, part.x, part.y, part.w, part.h);
    DrawPicturePart(picture, std::max(toolbar.state().zoom, 1), part);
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
        const int w = ClampLowWins(r.w, 0, viewW - x);
        const int h = ClampLowWins(r.h, 0, viewH - y);
        Redraw(picture, toolbar, screen, {x, y, w, h});
    }
}

}  // namespace dorimo
