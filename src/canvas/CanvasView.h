#pragma once

#include <cstdint>
#include <optional>

#include "canvas/CanvasScreen.h"
#include "canvas/CanvasToolbar.h"
#include "picture/OffscreenBuffer.h"
#include "picture/Picture.h"
#include "tools/DrawState.h"
#include "tools/ZoomStep.h"

namespace dorimo {

// Which axes of a pan used up the movement, so that the last point moves only for those.
struct PanAxes {
    bool x = false;
    bool y = false;
};

// The canvas's view of its picture: the geometry of the visible part at the zoom factor, the
// mapping between window and picture points, panning, re-centring on a zoom change, and the
// composition of grey background, picture, scroll indicators and toolbar in a back buffer
// that reaches the window in one copy.
class CanvasView {
  public:
    std::int32_t viewX = 0, viewY = 0;      // the view's place in the window
    std::int32_t viewW = 0, viewH = 0;      // its size
    std::int32_t picX = 0, picY = 0;        // view point of the visible part's top-left
    std::int32_t scrollX = 0, scrollY = 0;  // picture point of the top-left visible pixel
    std::int32_t visW = 0, visH = 0;        // size of the visible part in view pixels

    // Takes the view's place and size and recreates the back buffer; false when it cannot be.
    bool Place(int x, int y, int width, int height);
    void ReleaseBackBuffer() { back_.Release(); }
    PixelBuffer BackBuffer() const { return back_.View(); }

    void LayoutInitial(const Picture& picture);
    // The picture point under view point (x, y); nothing off the picture's part of the view,
    // whose right and bottom edges still count as on it. Below 1:1 it is the middle of the
    // block the screen pixel shows, within the picture.
    std::optional<Point> PicturePointAt(const Picture& picture, int x, int y, ZoomStep zoom) const;
    void Rezoom(const Picture& picture, ZoomStep oldZoom, ZoomStep zoom);
    // The same, keeping the picture point under window point (x, y) where it is, as far as the
    // picture's edges allow.
    void ZoomAround(const Picture& picture, ZoomStep oldZoom, ZoomStep zoom, int x, int y);
    // The same, the picture centred along each axis where it fits whole, as for the fit.
    void ZoomCentred(const Picture& picture, ZoomStep oldZoom, ZoomStep zoom);
    // After the view changed size: what was in the middle stays there, and along an axis where
    // the whole picture fits it is centred again.
    void Relayout(const Picture& picture, ZoomStep zoom);
    PanAxes Pan(const Picture& picture, int dx, int dy, ZoomStep zoom);

    // Recomposes everything, or only `area`, and copies it to the screen.
    void RedrawAll(const Picture& picture, const CanvasToolbar& toolbar, CanvasScreen& screen,
                   bool indicators);
    void Redraw(const Picture& picture, const CanvasToolbar& toolbar, CanvasScreen& screen,
                const Rect& area);
    // Each of the request's rectangles, clamped to the back buffer.
    void RefreshRequest(const Picture& picture, const CanvasToolbar& toolbar, CanvasScreen& screen,
                        const RedrawRequest& request);

  private:
    // The picture point that view point (x, y) shows, or would show were the picture there.
    Point MapToPicture(int x, int y, ZoomStep zoom) const;
    void CentreWhatFits(const Picture& picture, ZoomStep zoom);
    void DrawPicturePart(const Picture& picture, ZoomStep zoom, const Rect& area);
    void DrawPreview(const Picture& picture);
    void DrawIndicators(const Picture& picture, ZoomStep zoom);

    OffscreenBuffer back_;
};

}  // namespace dorimo
