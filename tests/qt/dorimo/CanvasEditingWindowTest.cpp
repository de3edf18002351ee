// Editing on the canvas window as a desktop user does it: the undo history's keys, the menu
// "画像" with its resize dialog.

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <vector>

#include "imagefiles/jpeg/JpegFile.h"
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

}  // namespace
}  // namespace dorimo
