#include "qt/dorimo/CanvasWindow.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QWheelEvent>

#include "qt/dorimo/LightCanvasWindow.h"
#include "qt/support/ModalScript.h"
#include "qt/support/QtTestApplication.h"
#include "support/ScriptedHost.h"
#include "support/TestPlaces.h"

namespace dorimo {
namespace {

const auto* const kQtApplication = qttest::AddQtApplication("dorimo_windows_tests");

class CanvasWindowTest : public ::testing::Test {
  protected:
    // A 200 × 150 light JPEG in the storage root, opened in a 240 × 320 canvas window.
    void OpenWindow() { qttest::OpenLightCanvasWindow(picture, settings, window); }
    QWidget* Surface() { return &window->surface(); }
    // The collapsed toolbar's strip, in view coordinates.
    Rect Strip() { return window->dialog().toolbar().Area(); }
    void Tap(int x, int y) { QTest::mouseClick(Surface(), Qt::LeftButton, {}, QPoint(x, y)); }
    QRgb ScreenPixel(int x, int y) { return window->surface().screenImage().pixel(x, y); }
    void SelectPen() {
        const Rect strip = Strip();
        Tap(strip.x + 20, strip.y + 20);  // the tool cell: view → pen
    }
    // A pen stroke across the middle of the picture at zoom 1.
    void DrawStroke() {
        const CanvasView& view = window->dialog().view();
        const int y = view.picY + 75;
        QTest::mousePress(Surface(), Qt::LeftButton, {}, QPoint(view.picX + 60, y));
        for (int x = 65; x <= 160; x += 5) QTest::mouseMove(Surface(), QPoint(view.picX + x, y));
        QTest::mouseRelease(Surface(), Qt::LeftButton, {}, QPoint(view.picX + 160, y));
    }
    // Qt Test has no wheel of its own: one turn of `delta` eighths of a degree at `at`.
    void Wheel(QPoint delta, QPoint at, Qt::KeyboardModifiers modifiers = {}) {
        QWheelEvent event(at, Surface()->mapToGlobal(at), {}, delta, Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(Surface(), &event);
    }
    // The picture point under window point `at`.
    QPoint PicturePointAt(QPoint at) {
        const Point point =
            window->dialog()
                .view()
                .PicturePointAt(picture, at.x(), at.y(), window->dialog().state().zoomStep())
                .value();
        return {point.x, point.y};
    }

    TestPlaces places;
    SettingsRecord settings;
    Picture picture;
    // Last member, so the window goes before the picture and settings it refers to.
    std::unique_ptr<CanvasWindow> window;
};

TEST_F(CanvasWindowTest, DrawsAStrokeUndoesItAndAsksBeforeClosing) {
    OpenWindow();
    const CanvasView& view = window->dialog().view();
    EXPECT_EQ(view.viewW, Surface()->width());
    const Rect strip = Strip();

    Tap(strip.x + 20, strip.y + 20);  // the tool cell: view → pen
    ASSERT_EQ(window->dialog().state().tool, kToolPen);

    // A stroke across the middle of the picture.
    const int y = view.picY + 75;
    const int x0 = view.picX + 60, x1 = view.picX + 160;
    QTest::mousePress(Surface(), Qt::LeftButton, {}, QPoint(x0, y));
    for (int x = x0 + 5; x <= x1; x += 5) QTest::mouseMove(Surface(), QPoint(x, y));
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, QPoint(x1, y));

    EXPECT_EQ(window->dialog().state().modified, 1);
    EXPECT_LT(RedOf(picture.ReadPixel(110, 75)), 40);
    EXPECT_GT(RedOf(picture.ReadPixel(110, 60)), 200);
    EXPECT_LT(qRed(ScreenPixel(view.picX + 110, y)), 40);
    EXPECT_GT(qRed(ScreenPixel(view.picX + 110, y - 15)), 200);

    Tap(strip.x + 20, strip.y + 100);  // the undo cell
    EXPECT_GT(RedOf(picture.ReadPixel(110, 75)), 200);
    EXPECT_GT(qRed(ScreenPixel(view.picX + 110, y)), 200);
    // Back at the picture as opened, nothing is unsaved; the cell's second tap redoes.
    EXPECT_EQ(window->dialog().state().modified, 0);
    EXPECT_EQ(window->windowTitle(), QString::fromUtf16(u"light.jpg — Dorimo"));
    Tap(strip.x + 20, strip.y + 100);
    EXPECT_LT(RedOf(picture.ReadPixel(110, 75)), 40);
    EXPECT_LT(qRed(ScreenPixel(view.picX + 110, y)), 40);
    EXPECT_EQ(window->dialog().state().modified, 1);

    // Closing asks; Cancel keeps the window open and the change unsaved.
    {
        qttest::ModalScript script;
        script.ThenPress(QString::fromUtf16(u"キャンセル"));
        window->closeAction()->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->dialog().state().modified, 1);
    }
    {
        qttest::ModalScript script;
        script.ThenPress(QString::fromUtf16(u"保存しない"));
        window->closeAction()->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 5000));
    }
    // The tools left their settings in the record as the window closed.
    EXPECT_EQ(settings.penDensity, 255);
    EXPECT_EQ(settings.penAntialias, 1);
}

TEST_F(CanvasWindowTest, TheTitleNamesThePictureAndMarksUnsavedChanges) {
    OpenWindow();
    EXPECT_EQ(window->windowTitle(), QString::fromUtf16(u"light.jpg — Dorimo"));
    SelectPen();
    DrawStroke();
    EXPECT_EQ(window->windowTitle(), QString::fromUtf16(u"light.jpg * — Dorimo"));
}

// An entry in the key table takes precedence over the built-in shortcut, even with Control held.
TEST_F(CanvasWindowTest, ControlZUndoesUnlessTheKeyTableBindsTheKey) {
    OpenWindow();
    SelectPen();
    DrawStroke();
    ASSERT_LT(RedOf(picture.ReadPixel(110, 75)), 40);
    QTest::keyClick(Surface(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_GT(RedOf(picture.ReadPixel(110, 75)), 200);

    // The table is changed while the window is open, so the key handling must consult it at each
    // press and not keep a copy from the start.
    settings.keyTable.entries[0] = {0x5A, KeyAction::ZoomIn};  // Z
    settings.keyTable.keyCount = 1;
    DrawStroke();
    QTest::keyClick(Surface(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->dialog().state().zoom, 2);
    // The second stroke is still there, so Control+Z has zoomed and not undone it as well.
    EXPECT_LT(RedOf(picture.ReadPixel(110, 75)), 40);  // not undone
}

TEST_F(CanvasWindowTest, TheWheelPansAndControlWheelZoomsAroundThePointer) {
    OpenWindow();
    const CanvasView& view = window->dialog().view();
    const QPoint at(view.picX + 100, view.picY + 75);  // where the picture can scroll both ways
    const QPoint point = PicturePointAt(at);
    Wheel({0, 120}, at, Qt::ControlModifier);
    EXPECT_EQ(window->dialog().state().zoom, 2);
    EXPECT_EQ(PicturePointAt(at), point);
    Wheel({0, 60}, at, Qt::ControlModifier);  // half a notch: no step yet
    EXPECT_EQ(window->dialog().state().zoom, 2);
    Wheel({0, 60}, at, Qt::ControlModifier);
    EXPECT_EQ(window->dialog().state().zoom, 4);
    EXPECT_EQ(PicturePointAt(at), point);

    const int scrollX = view.scrollX, scrollY = view.scrollY;
    Wheel({0, -120}, at);  // towards you: further down the picture
    EXPECT_EQ(view.scrollY, scrollY + 10);
    Wheel({0, -120}, at, Qt::ShiftModifier);  // sideways
    EXPECT_EQ(view.scrollX, scrollX + 10);
    EXPECT_EQ(view.scrollY, scrollY + 10);

    for (int i = 0; i < 20; ++i) Wheel({0, -120}, at, Qt::ControlModifier);
    // Below 1:1 down to the smallest, and no further: the wheel never wraps as the keys do.
    EXPECT_EQ(window->dialog().state().zoomStep(), (ZoomStep{1, 32}));
}

TEST_F(CanvasWindowTest, ResizingLaysTheViewOutAgain) {
    OpenWindow();
    window->resize(480, 640);
    // The new size reaches the surface through events, so the test waits for it before checking
    // the layout.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Surface()->width() == 480; }, 5000));
    const CanvasView& view = window->dialog().view();
    EXPECT_EQ(view.viewW, Surface()->width());
    EXPECT_EQ(view.viewH, Surface()->height());
    // With the surface 480 wide, picX is (480 - 200) / 2 = 140.
    EXPECT_EQ(view.picX, (view.viewW - 200) / 2);  // still centred
    EXPECT_EQ(view.picY, (view.viewH - 150) / 2);
    const QImage& screen = window->surface().screenImage();
    EXPECT_EQ(screen.size(), Surface()->size());
    // The whole screen was composed afresh: the picture where it now lies, background around it.
    EXPECT_GT(qRed(ScreenPixel(view.picX + 100, view.picY + 75)), 200);
    // One point lies just above the picture and one near the top edge; equal colours show that
    // nothing of the old layout was left between them.
    EXPECT_EQ(ScreenPixel(view.picX + 100, view.picY - 5), ScreenPixel(view.picX + 100, 5));
}

TEST_F(CanvasWindowTest, EnterClosesTheWindowLikeTheDialogsOk) {
    OpenWindow();
    QTest::keyClick(Surface(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 5000));
}

TEST_F(CanvasWindowTest, TheHelpCommandShowsTheHelpText) {
    OpenWindow();
    QString shown;
    {
        qttest::ModalScript script;
        // The box is read and accepted while trigger() is still running, so its text is copied out
        // for the check afterwards.
        script.Then<QMessageBox>([&](QMessageBox& box) {
            shown = box.text();
            box.accept();
        });
        window->helpAction()->trigger();
    }
    EXPECT_TRUE(shown.startsWith(QString::fromUtf16(u"ツールバーはドラッグして")));
}

TEST_F(CanvasWindowTest, AFileThatDoesNotLoadShowsTheNoticeAndCannotBeDrawnOn) {
    picture.path = u"\\missing.jpg";
    window = std::make_unique<CanvasWindow>(picture, settings);
    window->resize(240, 320);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(picture.width(), 200);
    EXPECT_EQ(picture.height(), 30);
    EXPECT_EQ(window->dialog().state().editable, 0);
    window->close();
}

}  // namespace
}  // namespace dorimo
