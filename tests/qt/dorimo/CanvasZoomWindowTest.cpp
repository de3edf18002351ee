// The canvas window with a 4000 × 3000 photo: it opens whole, the zoom keys and Ctrl+wheel reach
// the zooms below 1:1, and a stroke at 1/4 lands in the picture under the pointer.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include "imagefiles/jpeg/JpegFile.h"
#include "qt/dorimo/CanvasWindow.h"
#include "qt/dorimo/LightCanvasWindow.h"
#include "qt/support/CornerPhoto.h"
#include "qt/support/QtTestApplication.h"
#include "support/TestPlaces.h"

namespace dorimo {
namespace {

// Each test starts from a freshly written JPEG with a coloured square in each corner, opened in
// its own window, and drives that window only through mouse, key and wheel events sent to its
// drawing surface. The events are handled before the call returns, so a test can read the zoom,
// the scroll position, the composed screen image or the picture's pixels straight after. The
// corner colours show whether the whole picture is visible, and picture points looked up through
// the view tie screen positions to picture positions.
const auto* const kQtApplication = qttest::AddQtApplication("dorimo_canvas_zoom_windows_tests");

using namespace qttest;

constexpr int kWidth = 4000, kHeight = 3000, kSquare = 300;

class CanvasZoomWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Picture photo;
        // A failed assertion here skips the test body, so no test goes on to use a window that was
        // never opened.
        ASSERT_TRUE(PaintCornerPhoto(photo, kWidth, kHeight, kSquare));
        ASSERT_TRUE(WriteJpegFile(photo, u"\\corners.jpg", 9));
        qttest::OpenCanvasWindow(u"\\corners.jpg", 800, 700, picture, settings, window);
    }
    QWidget* Surface() { return &window->surface(); }
    const CanvasView& View() { return window->dialog().view(); }
    ZoomStep Zoom() { return window->dialog().state().zoomStep(); }
    QRgb ScreenPixel(int x, int y) { return window->surface().screenImage().pixel(x, y); }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        // The cast picks the overload taking a Qt::Key; a plain int would convert to the char
        // overload instead.
        QTest::keyClick(Surface(), static_cast<Qt::Key>(key), modifiers);
    }
    // `delta` is in eighths of a degree, 120 to a notch; negative values zoom out.
    void Wheel(int delta, QPoint at) {
        QWheelEvent event(at, Surface()->mapToGlobal(at), {}, {0, delta}, Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Surface(), &event);
    }

    TestPlaces places;
    SettingsRecord settings;
    Picture picture;
    // Declared last so that it is destroyed first, while the picture and settings it was opened
    // with still exist.
    std::unique_ptr<CanvasWindow> window;
};

TEST_F(CanvasZoomWindowTest, OpensWholeWithAllFourCornersOnScreen) {
    const CanvasView& view = View();
    // The expected reduction is worked out from the view's actual size, because the window's 800 ×
    // 700 need not all belong to the view.
    EXPECT_EQ(Zoom(), (ZoomStep{1, FitZoom(kWidth, kHeight, view.viewW, view.viewH).reduction}));
    EXPECT_TRUE(Zoom().Reduces());
    EXPECT_EQ(view.scrollX, 0);
    EXPECT_EQ(view.scrollY, 0);
    EXPECT_EQ(view.visW, Zoom().Shown(kWidth));
    EXPECT_EQ(view.visH, Zoom().Shown(kHeight));
    // A few screen pixels into each corner, clear of the toolbar strip on the left.
    const int left = view.picX + 3, right = view.picX + view.visW - 4;
    const int top = view.picY + 3, bottom = view.picY + view.visH - 4;
    // Nearer the edge, the left samples could hit the toolbar instead of the picture.
    ASSERT_GT(left, window->dialog().toolbar().Area().x + 40);
    EXPECT_TRUE(NearColour(ScreenPixel(left, top), kCornerRed));
    EXPECT_TRUE(NearColour(ScreenPixel(right, top), kCornerGreen));
    EXPECT_TRUE(NearColour(ScreenPixel(left, bottom), kCornerBlue));
    EXPECT_TRUE(NearColour(ScreenPixel(right, bottom), kCornerYellow));
    EXPECT_TRUE(
        NearColour(ScreenPixel(view.picX + view.visW / 2, view.picY + view.visH / 2), kCornerGrey));
}

TEST_F(CanvasZoomWindowTest, ZoomKeysStepBelowOneToOneFitAndShowOneToOne) {
    // Kept from opening, to compare with what Ctrl+0 returns to later.
    const ZoomStep fit = Zoom();
    Key(Qt::Key_1);
    EXPECT_EQ(Zoom(), kOneToOne);
    Key(Qt::Key_Minus);
    EXPECT_EQ(Zoom(), (ZoomStep{1, 2}));
    Key(Qt::Key_Minus);
    EXPECT_EQ(Zoom(), (ZoomStep{1, 3}));
    Key(Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier);  // plus takes Shift
    EXPECT_EQ(Zoom(), (ZoomStep{1, 2}));
    Key(Qt::Key_Equal);
    EXPECT_EQ(Zoom(), kOneToOne);
    Key(Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(Zoom(), ZoomStep{2});
    Key(Qt::Key_0);
    EXPECT_EQ(Zoom(), fit);
    EXPECT_EQ(View().scrollX, 0);
    Key(Qt::Key_Minus, Qt::NoModifier);  // without Ctrl nothing zooms
    EXPECT_EQ(Zoom(), fit);
}

TEST_F(CanvasZoomWindowTest, ControlWheelStepsBelowOneToOneAroundThePointer) {
    Key(Qt::Key_1);
    const CanvasView& view = View();
    // Off centre, so that zooming around the view's middle instead of the pointer would shift the
    // point.
    const QPoint at(view.viewW / 2 + 50, view.viewH / 2 + 30);
    const auto pointUnder = [&] {
        return view.PicturePointAt(picture, at.x(), at.y(), Zoom()).value();
    };
    const Point before = pointUnder();
    Wheel(-120, at);
    EXPECT_EQ(Zoom(), (ZoomStep{1, 2}));
    // One screen pixel covers 2 picture pixels at 1/2 and 4 at 1/4, hence the tolerances of 2 and
    // then 4.
    EXPECT_NEAR(pointUnder().x, before.x, 2);
    EXPECT_NEAR(pointUnder().y, before.y, 2);
    // Two notches in one event must take two steps: 1/2 to 1/3 to 1/4.
    Wheel(-240, at);
    EXPECT_EQ(Zoom(), (ZoomStep{1, 4}));
    EXPECT_NEAR(pointUnder().x, before.x, 4);
    EXPECT_NEAR(pointUnder().y, before.y, 4);
    for (int i = 0; i < 20; ++i) Wheel(-120, at);
    EXPECT_EQ(Zoom(), (ZoomStep{1, 32}));  // the smallest; the wheel never wraps
    for (int i = 0; i < 9; ++i) Wheel(120, at);
    EXPECT_EQ(Zoom(), kOneToOne);
}

TEST_F(CanvasZoomWindowTest, AStrokeAtOneQuarterLandsInThePictureUnderThePointer) {
    Key(Qt::Key_1);
    // Three steps down from 1:1: 1/2, 1/3, 1/4.
    for (int i = 0; i < 3; ++i) Key(Qt::Key_Minus);
    ASSERT_EQ(Zoom(), (ZoomStep{1, 4}));
    const Rect strip = window->dialog().toolbar().Area();
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, QPoint(strip.x + 20, strip.y + 20));
    ASSERT_EQ(window->dialog().state().tool, kToolPen);
    const CanvasView& view = View();
    const int y = view.viewH / 2, fromX = view.viewW / 2 - 40, toX = view.viewW / 2 + 40;
    const Point start = view.PicturePointAt(picture, fromX, y, Zoom()).value();
    const Point end = view.PicturePointAt(picture, toX, y, Zoom()).value();
    QTest::mousePress(Surface(), Qt::LeftButton, {}, QPoint(fromX, y));
    // Moves 2 screen pixels apart are 8 picture pixels apart, so the stroke has to be joined up
    // between them.
    for (int x = fromX; x <= toX; x += 2) QTest::mouseMove(Surface(), QPoint(x, y));
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, QPoint(toX, y));
    // 80 screen pixels at 1/4 span 320 picture pixels.
    EXPECT_EQ(end.x - start.x, 4 * (toX - fromX));
    // A stride of 7 against the moves' 8 puts samples between the mouse points too, where a gap
    // would show.
    for (int x = start.x; x <= end.x; x += 7) {
        EXPECT_LT(RedOf(picture.ReadPixel(x, start.y)), 60) << "picture x " << x;
    }
    EXPECT_GT(RedOf(picture.ReadPixel(start.x, start.y - 30)), 120);
    EXPECT_GT(RedOf(picture.ReadPixel(end.x + 30, start.y)), 120);
    // The screen shows it too: the block under the middle of the stroke is darker than the grey
    // around it, by the stroke's share of its pixels.
    EXPECT_LT(qRed(ScreenPixel((fromX + toX) / 2, y)), RedOf(kCornerGrey) - 20);
    // 10 screen pixels up is 40 picture rows, clear of the stroke.
    EXPECT_TRUE(NearColour(ScreenPixel((fromX + toX) / 2, y - 10), kCornerGrey));
}

}  // namespace
}  // namespace dorimo
