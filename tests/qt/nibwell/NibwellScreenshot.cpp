// Renders the pen editor with a tip being edited and a few strokes tried, and saves the window,
// for the documentation:
//   QT_QPA_PLATFORM=offscreen nibwell_screenshot docs/nibwell.png
#include <QApplication>
#include <QPixmap>
#include <QTest>

#include <iostream>

#include "qt/host/QtHost.h"
#include "qt/nibwell/EditorView.h"
#include "qt/nibwell/NibwellWindow.h"
#include "qt/support/ScreenshotFiles.h"

namespace {

// The list must hold at least one point, since the first is pressed and the last released. The
// moves repeat the first point, which leaves the position where it already was.
void Drag(QWidget* view, Qt::MouseButton button, std::initializer_list<QPoint> points) {
    QTest::mousePress(view, button, {}, *points.begin());
    for (const QPoint& point : points) QTest::mouseMove(view, point);
    QTest::mouseRelease(view, button, {}, *(points.end() - 1));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    dorimo::qttest::UseScreenshotLanguage();
    if (argc != 2) {
        std::cerr << "usage: nibwell_screenshot OUTPUT.png\n";
        return 2;
    }
    dorimo::QtHost host;
    dorimo::NibwellWindow window(host);
    window.show();
    QWidget* view = window.findChild<dorimo::EditorView*>();

    // The tips are 22 pixels apart from x = 431, counted from 0: 431 + 132 + 10 = 573 falls inside
    // tip 6.
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(431 + 22 * 6 + 10, 21));  // tip 6
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(410, 180));               // paint value 149
    // Rows 8 to 10 at y = 180, 200 and 220, each crossing x = 180 to 220, make a 3 × 3 block of
    // cells around the middle of the grid.
    for (int row = 8; row <= 10; ++row) {
        Drag(view, Qt::LeftButton,
             {QPoint(180, 20 + 20 * row), QPoint(200, 20 + 20 * row), QPoint(220, 20 + 20 * row)});
    }
    Drag(
        view, Qt::LeftButton,
        {QPoint(450, 170), QPoint(480, 150), QPoint(515, 175), QPoint(550, 150), QPoint(585, 170)});
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(626, 190));  // density 143
    // The second stroke is drawn after the density click, so the picture shows both densities side
    // by side.
    Drag(
        view, Qt::LeftButton,
        {QPoint(455, 360), QPoint(490, 250), QPoint(525, 350), QPoint(560, 240), QPoint(585, 300)});

    // A file that could not be saved gives exit code 1, which tells it apart from the usage
    // error's 2.
    return window.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
