// Editing on the canvas window as a desktop, tablet or touchscreen user does it: the undo
// history's keys, the menu "画像" with its resize dialog, a pen tablet's pressure and eraser end,
// and two-finger gestures.

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPointingDevice>
#include <QSpinBox>
#include <QTabletEvent>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <optional>
#include <vector>

#include "qt/dorimo/CanvasDialogViews.h"
#include "qt/dorimo/CanvasWindow.h"
#include "qt/dorimo/LightCanvasWindow.h"
#include "qt/dorimo/ResizeDialogView.h"
#include "qt/support/ModalScript.h"
#include "qt/support/QtTestApplication.h"
#include "support/TestPlaces.h"

namespace dorimo {
namespace {

const auto* const kQtApplication = qttest::AddQtApplication("dorimo_canvas_editing_tests");

// The pixels and size of the picture.
struct Shown {
    int width = 0, height = 0;
    std::vector<std::uint8_t> bytes;
    friend bool operator==(const Shown&, const Shown&) = default;
};

class CanvasEditingWindowTest : public ::testing::Test {
  protected:
    // A 200 × 150 light JPEG in the storage root, opened in a 240 × 320 canvas window.
    void SetUp() override {
        RegisterCanvasDialogViews();
        qttest::OpenLightCanvasWindow(picture, settings, window);
    }
    QWidget* Surface() { return &window->surface(); }
    const CanvasView& View() { return window->dialog().view(); }
    void Tap(int x, int y) { QTest::mouseClick(Surface(), Qt::LeftButton, {}, QPoint(x, y)); }
    void SelectPen() {
        const Rect strip = window->dialog().toolbar().Area();
        Tap(strip.x + 20, strip.y + 20);  // the tool cell: view → pen
        ASSERT_EQ(window->dialog().state().tool, kToolPen);
    }
    // A pen stroke across the picture at picture row `y`, at zoom 1.
    void DrawStroke(int y) {
        const int at = View().picY + y;
        QTest::mousePress(Surface(), Qt::LeftButton, {}, QPoint(View().picX + 20, at));
        for (int x = 30; x <= 180; x += 10)
            QTest::mouseMove(Surface(), QPoint(View().picX + x, at));
        QTest::mouseRelease(Surface(), Qt::LeftButton, {}, QPoint(View().picX + 180, at));
    }
    Shown Now() const {
        return {picture.width(), picture.height(),
                std::vector<std::uint8_t>(picture.bits(), picture.bits() + picture.imageSize())};
    }
    bool TitleMarked() const { return window->windowTitle().contains(QStringLiteral(" * ")); }

    TestPlaces places;
    SettingsRecord settings;
    Picture picture;
    std::unique_ptr<CanvasWindow> window;
};

// Five strokes, Ctrl+Z five times back to the picture as opened, then Ctrl+Shift+Z and Ctrl+Y
// forward again: every step shows exactly the picture it had, and the unsaved mark goes with
// the picture as opened.
TEST_F(CanvasEditingWindowTest, FiveStepsBackWithControlZAndForwardWithControlShiftZOrY) {
    SelectPen();
    std::vector<Shown> states{Now()};
    for (int i = 0; i < 5; ++i) {
        DrawStroke(20 + 25 * i);
        states.push_back(Now());
        ASSERT_NE(states[i + 1], states[i]);
    }
    EXPECT_TRUE(TitleMarked());
    for (int i = 4; i >= 0; --i) {
        QTest::keyClick(Surface(), Qt::Key_Z, Qt::ControlModifier);
        ASSERT_EQ(Now(), states[i]) << "back to " << i;
    }
    EXPECT_FALSE(TitleMarked());
    QTest::keyClick(Surface(), Qt::Key_Z, Qt::ControlModifier);  // nothing further back
    EXPECT_EQ(Now(), states[0]);
    for (int i = 1; i <= 5; ++i) {
        if (i % 2) {
            QTest::keyClick(Surface(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        } else {
            QTest::keyClick(Surface(), Qt::Key_Y, Qt::ControlModifier);
        }
        ASSERT_EQ(Now(), states[i]) << "forward to " << i;
    }
    EXPECT_TRUE(TitleMarked());
}

// Turned right the picture stands upright in the middle of the view; Ctrl+Z turns it back. The
// resize dialog in percent keeps the aspect: half the width is half the height.
TEST_F(CanvasEditingWindowTest, TheImageMenuTurnsAndResizesThePictureAsOneStepEach) {
    const Shown opened = Now();
    window->pictureAction(PictureCommand::TurnRight)->trigger();
    EXPECT_EQ(picture.width(), 150);
    EXPECT_EQ(picture.height(), 200);
    EXPECT_EQ(View().visW, 150);
    EXPECT_EQ(View().picX, (240 - 150) / 2);
    EXPECT_TRUE(TitleMarked());
    QTest::keyClick(Surface(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Now(), opened);
    EXPECT_FALSE(TitleMarked());

    {
        qttest::ModalScript script;
        script.Then<ResizeDialogView>([](ResizeDialogView& view) {
            EXPECT_EQ(view.widthField()->value(), 200);
            view.unitBox()->setCurrentIndex(1);  // percent
            EXPECT_EQ(view.widthField()->value(), 100);
            view.widthField()->setValue(50);
            EXPECT_EQ(view.heightField()->value(), 50);
            QTimer::singleShot(0, &view, [&view] { view.accept(); });
        });
        window->pictureAction(PictureCommand::Resize)->trigger();
    }
    EXPECT_EQ(picture.width(), 100);
    EXPECT_EQ(picture.height(), 75);
    EXPECT_TRUE(TitleMarked());
    QTest::keyClick(Surface(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Now(), opened);
}

// A pen tablet's stylus, its tip or its eraser end, as a Wacom driver presents it to Qt.
class Stylus {
  public:
    explicit Stylus(QPointingDevice::PointerType end)
        : device_(QStringLiteral("stylus"), 1, QInputDevice::DeviceType::Stylus, end,
                  QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 2) {}
    void Send(QWidget* widget, QEvent::Type type, QPoint at, qreal pressure) {
        const bool press = type == QEvent::TabletPress, release = type == QEvent::TabletRelease;
        QTabletEvent event(type, &device_, at, widget->mapToGlobal(at), pressure, 0, 0, 0, 0, 0,
                           Qt::NoModifier, press || release ? Qt::LeftButton : Qt::NoButton,
                           release ? Qt::NoButton : Qt::LeftButton);
        QApplication::sendEvent(widget, &event);
    }
    // A stroke along picture row `y` of the view at `pressure`.
    void Stroke(QWidget* widget, const CanvasView& view, int y, qreal pressure) {
        const int at = view.picY + y;
        Send(widget, QEvent::TabletPress, {view.picX + 20, at}, pressure);
        for (int x = 30; x <= 180; x += 10) {
            Send(widget, QEvent::TabletMove, {view.picX + x, at}, pressure);
        }
        Send(widget, QEvent::TabletRelease, {view.picX + 180, at}, 0);
    }

  private:
    QPointingDevice device_;
};

// With the pen's tip 11 (the widest of tips 1 to 11), pressure 0.1 draws with tip 2 and full
// pressure with tip 11; the eraser end erases in the eraser's colour though the tool is the pen.
TEST_F(CanvasEditingWindowTest, ATabletsPressureSetsTheStrokesWidthAndItsEraserEndErases) {
    SelectPen();
    for (int i = 0; i < 10; ++i) window->dialog().RunAction(KeyAction::NextItem);
    ASSERT_EQ(window->dialog().pen().tip, 10);
    Stylus tip(QPointingDevice::PointerType::Pen);
    tip.Stroke(Surface(), View(), 40, 0.1);
    tip.Stroke(Surface(), View(), 100, 1.0);
    // Rows darkened across the strokes' middle column.
    const auto thickness = [this](int y) {
        int rows = 0;
        for (int r = y - 12; r <= y + 12; ++r) rows += RedOf(picture.ReadPixel(100, r)) < 180;
        return rows;
    };
    const int light = thickness(40), full = thickness(100);
    EXPECT_GE(light, 1);
    EXPECT_GE(full, light + 5) << "0.1: " << light << " rows, 1.0: " << full;
    EXPECT_TRUE(TitleMarked());

    Stylus eraser(QPointingDevice::PointerType::Eraser);
    eraser.Stroke(Surface(), View(), 100, 1.0);
    EXPECT_EQ(picture.ReadPixel(100, 100), window->dialog().state().eraser.colour);
    EXPECT_LT(thickness(100), full);
    EXPECT_EQ(window->dialog().state().tool, kToolPen);
    // A mouse after the tablet draws at the panel's full size again.
    DrawStroke(70);
    EXPECT_EQ(thickness(70), full);
}

// Two fingers spread apart zoom in around their middle, whose picture point stays under it;
// then a tap of two fingers takes back the stroke drawn before.
TEST_F(CanvasEditingWindowTest, TwoFingersPinchToZoomAroundThemAndATwoFingerTapUndoes) {
    QPointingDevice* screen = QTest::createTouchDevice();
    const QPoint middle(View().picX + 100, View().picY + 75);
    const auto pointAt = [&] {
        return View().PicturePointAt(picture, middle.x(), middle.y(),
                                     window->dialog().state().zoomStep());
    };
    const std::optional<Point> before = pointAt();
    ASSERT_TRUE(before);
    QTest::touchEvent(Surface(), screen).press(0, middle - QPoint(40, 0));
    QTest::touchEvent(Surface(), screen)
        .move(0, middle - QPoint(40, 0))
        .press(1, middle + QPoint(40, 0));
    for (int half = 44; half <= 64; half += 4) {
        QTest::touchEvent(Surface(), screen)
            .move(0, middle - QPoint(half, 0))
            .move(1, middle + QPoint(half, 0));
    }
    QTest::touchEvent(Surface(), screen)
        .release(0, middle - QPoint(64, 0))
        .release(1, middle + QPoint(64, 0));
    EXPECT_EQ(window->dialog().state().zoomStep(), (ZoomStep{4, 1}));
    const std::optional<Point> after = pointAt();
    ASSERT_TRUE(after);
    EXPECT_LE(std::abs(after->x - before->x), 1);
    EXPECT_LE(std::abs(after->y - before->y), 1);
    EXPECT_EQ(window->dialog().history().StepCount(), 0u);

    SelectPen();
    window->dialog().StepZoom(-2);
    DrawStroke(75);
    const Shown drawn = Now();
    QTest::touchEvent(Surface(), screen).press(0, {60, 60}).press(1, {120, 60});
    QTest::touchEvent(Surface(), screen).release(0, {60, 60}).release(1, {120, 60});
    EXPECT_NE(Now(), drawn);
    EXPECT_FALSE(TitleMarked());
}

}  // namespace
}  // namespace dorimo
