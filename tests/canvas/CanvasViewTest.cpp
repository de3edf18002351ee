/*
 * Runs a CanvasView together with a real toolbar and picture, and checks layout, panning, zooming,
 * pointer mapping and the pixels composed in the back buffer. Open comes first in each test,
 * because it sizes the toolbar and view and centres the picture. SetZoom then changes the
 * toolbar's state and the view as a pair, since pointer mapping and redrawing take the zoom from
 * the toolbar. Copies to the window go to a recording screen, so a test can check which areas were
 * sent.
 */
#include "canvas/CanvasView.h"

#include <gtest/gtest.h>

#include "canvas/CanvasFixtures.h"

namespace dorimo {
namespace {

class ViewTest : public ::testing::Test {
  protected:
    void Open(int pictureW, int pictureH, int viewW = 240, int viewH = 294) {
        testing::MakeGradientPicture(picture, pictureW, pictureH);
        toolbar.SetCanvas(picture, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(toolbar.Init(viewW, viewH, true, false));
        ASSERT_TRUE(view.Place(0, 0, viewW, viewH));
        view.LayoutInitial(picture);
    }
    void SetZoom(ZoomStep zoom) {
        // Rezoom needs both steps, so the old one is read before the state is overwritten.
        const ZoomStep old = toolbar.state().zoomStep();
        toolbar.State().SetZoomStep(zoom);
        view.Rezoom(picture, old, zoom);
    }
    std::optional<Point> PointAt(int x, int y) const {
        return view.PicturePointAt(picture, x, y, toolbar.state().zoomStep());
    }
    COLORREF Back(int x, int y) { return ReadPixel(view.BackBuffer(), x, y); }

    Picture picture;
    CanvasToolbar toolbar;
    CanvasView view;
    testing::RecordingScreen screen;
};

TEST_F(ViewTest, SmallPictureIsCentredAndPanningKeepsItInside) {
    Open(100, 100);
    // The spare room is halved: (240 - 100) / 2 = 70 and (294 - 100) / 2 = 97.
    EXPECT_EQ(view.picX, 70);
    EXPECT_EQ(view.picY, 97);
    EXPECT_EQ(view.scrollX, 0);
    EXPECT_EQ(view.visW, 100);
    const PanAxes moved = view.Pan(picture, 500, -500, {1});
    EXPECT_TRUE(moved.x && moved.y);
    // The pan is cut off where the picture meets the view's edges: 240 - 100 = 140 on the right
    // and 0 at the top.
    EXPECT_EQ(view.picX, 140);
    EXPECT_EQ(view.picY, 0);
    EXPECT_EQ(view.scrollX, 0);
}

TEST_F(ViewTest, LargePictureShowsItsCentre) {
    Open(640, 480);
    // A picture larger than the view is scrolled by half the excess: (640 - 240) / 2 = 200 and
    // (480 - 294) / 2 = 93.
    EXPECT_EQ(view.scrollX, 200);
    EXPECT_EQ(view.scrollY, 93);
    EXPECT_EQ(view.picX, 0);
    EXPECT_EQ(view.picY, 0);
    EXPECT_EQ(view.visW, 240);
    EXPECT_EQ(view.visH, 294);
}

TEST_F(ViewTest, ZoomingKeepsTheCentrePointAndClampsThePicture) {
    Open(100, 100);
    SetZoom({2});
    EXPECT_EQ(view.visW, 200);
    EXPECT_EQ(view.picX, 20);
    EXPECT_EQ(view.picY, 47);
    // The picture starts at (20, 47) and each pixel is 2 wide, so (120 - 20) / 2 = 50 and (147 -
    // 47) / 2 = 50.
    EXPECT_EQ(PointAt(120, 147), (Point{50, 50}));
    SetZoom({4});  // 400 × 400: now it scrolls around the same centre
    EXPECT_EQ(view.picX, 0);
    EXPECT_EQ(view.visW, 240);
    EXPECT_EQ(PointAt(120, 147), (Point{50, 50}));
}

TEST_F(ViewTest, SlowPansAtHighZoomAccumulate) {
    Open(640, 480);
    SetZoom({8});
    const int scroll = view.scrollX;
    // A picture pixel is 8 view pixels wide here, so 3 is short of a step and is refused. The
    // caller keeps measuring from the same point until an axis reports a move, otherwise slow
    // drags would be lost.
    PanAxes moved = view.Pan(picture, 3, 0, {8});
    EXPECT_FALSE(moved.x);
    EXPECT_EQ(view.scrollX, scroll);
    moved = view.Pan(picture, 8, 0, {8});  // 3 + 5 since the last accepted point
    EXPECT_TRUE(moved.x);
    EXPECT_EQ(view.scrollX, scroll - 1);
}

TEST_F(ViewTest, PointsOnTheEdgeCountAsInThePicture) {
    Open(100, 100);
    EXPECT_EQ(PointAt(70, 97), (Point{0, 0}));
    // The far edge is inclusive: 70 + 100 = 170 gives 100, one past the last pixel index of 99, so
    // a caller must be ready for a coordinate equal to the width or height.
    EXPECT_EQ(PointAt(170, 197), (Point{100, 100}));
    EXPECT_EQ(PointAt(69, 150), std::nullopt);
    EXPECT_EQ(PointAt(120, 198), std::nullopt);
}

TEST_F(ViewTest, RedrawComposesGreyPictureAndCopiesOnce) {
    Open(100, 100);
    view.RedrawAll(picture, toolbar, screen, false);
    ASSERT_EQ(screen.copies.size(), 1u);
    EXPECT_EQ(screen.copies[0].area, (Rect{0, 0, 240, 294}));
    EXPECT_EQ(Back(69, 150), 0x808080u);
    // Picture coordinates are the view's less the picture's corner: 75 - 70 = 5 and 110 - 97 = 13.
    EXPECT_EQ(Back(75, 110), picture.ReadPixel(5, 13));
    EXPECT_EQ(Back(169, 196), picture.ReadPixel(99, 99));
}

TEST_F(ViewTest, ZoomEightDrawsBlocksWithAGrid) {
    Open(100, 100);
    SetZoom({8});
    view.RedrawAll(picture, toolbar, screen, false);
    const Point point = PointAt(120, 147).value();
    // Find the block holding (120, 147): its last column and row are grid grey.
    const int blockX = 120 - (120 - view.picX) % 8, blockY = 147 - (147 - view.picY) % 8;
    EXPECT_EQ(Back(blockX, blockY), picture.ReadPixel(point.x, point.y));
    EXPECT_EQ(Back(blockX + 6, blockY + 6), picture.ReadPixel(point.x, point.y));
    EXPECT_EQ(Back(blockX + 7, blockY + 3), 0x505050u);
    EXPECT_EQ(Back(blockX + 3, blockY + 7), 0x505050u);
}

TEST_F(ViewTest, PartialRedrawMatchesTheFullOne) {
    Open(640, 480);
    SetZoom({4});
    view.RedrawAll(picture, toolbar, screen, false);
    std::vector<COLORREF> full;
    for (int y = 0; y < 294; y += 7) {
        for (int x = 0; x < 240; x += 5) full.push_back(Back(x, y));
    }
    // Blacking the buffer first makes an area that the partial redraw misses show up. The three
    // rectangles tile the view, and the seam at x = 113 cuts through a 4-pixel block.
    FillBlack(view.BackBuffer(), 0, 0, 240, 294);
    RedrawRequest request;
    request.Add({0, 0, 240, 100});
    request.Add({0, 100, 113, 194});
    request.Add({113, 100, 127, 194});
    view.RefreshRequest(picture, toolbar, screen, request);
    std::size_t i = 0;
    for (int y = 0; y < 294; y += 7) {
        for (int x = 0; x < 240; x += 5) ASSERT_EQ(Back(x, y), full[i++]) << x << ", " << y;
    }
}

TEST_F(ViewTest, RefreshRectanglesAreClampedToTheView) {
    Open(100, 100);
    RedrawRequest request;
    request.Add({-10, 5, 30, 30});
    request.Add({230, 290, 50, 50});
    view.RefreshRequest(picture, toolbar, screen, request);
    ASSERT_EQ(screen.copies.size(), 2u);
    // A negative left edge moves to 0 and the width of 30 stays, whereas the second rectangle is
    // cut at the view's far corner to 240 - 230 = 10 by 294 - 290 = 4.
    EXPECT_EQ(screen.copies[0].area, (Rect{0, 5, 30, 30}));
    EXPECT_EQ(screen.copies[1].area, (Rect{230, 290, 10, 4}));
}

TEST_F(ViewTest, ScrollIndicatorsShowWhilePanning) {
    Open(640, 480);
    view.RedrawAll(picture, toolbar, screen, true);
    auto darkened = [](COLORREF c) {
        return MakeColour(RedOf(c) / 2, GreenOf(c) / 2, BlueOf(c) / 2);
    };
    auto lightened = [](COLORREF c) {
        return MakeColour(RedOf(c) / 2 + 127, GreenOf(c) / 2 + 127, BlueOf(c) / 2 + 127);
    };
    // Horizontal thumb from 240 × 200 / 640 = 75, 90 wide; the band across the top is dark.
    const COLORREF under200 = picture.ReadPixel(view.scrollX + 200, view.scrollY + 8);
    const COLORREF under100 = picture.ReadPixel(view.scrollX + 100, view.scrollY + 8);
    // The thumb spans 75 to 165, so x = 200 shows the bare band and x = 100 the thumb, which is
    // lightened on top of the already darkened band.
    EXPECT_EQ(Back(200, 8), darkened(under200));
    EXPECT_EQ(Back(100, 8), lightened(darkened(under100)));
    // Drawing again without indicators has to restore the plain picture, so the darkening must not
    // build up in the buffer.
    view.RedrawAll(picture, toolbar, screen, false);
    EXPECT_EQ(Back(200, 8), under200);
}

}  // namespace
}  // namespace dorimo
