// Writes screenshots of the canvas window with the toolbar open on each tab, at 240 × 320 and
// 480 × 640, of the colour tab's button row, of a large photo at fit, and of the save, key
// settings, colour and HLS dialogs, into the folder given (the README shows them from docs/):
//   dorimo_screenshots DIR

#include <QApplication>
#include <QPixmap>
#include <QSlider>
#include <QTest>
#include <cmath>
#include <cstdio>

#include "imagefiles/jpeg/JpegFile.h"
#include "qt/dorimo/CanvasWindow.h"
#include "qt/dorimo/ColourDialogViews.h"
#include "qt/dorimo/KeySettingsDialogView.h"
#include "qt/dorimo/SaveDialogView.h"
#include "qt/support/ScreenshotFiles.h"
#include "support/ScriptedHost.h"
#include "support/TestPlaces.h"

namespace {

using namespace dorimo;

// A small landscape: sky, sun, two hills.
void PaintLandscape(Picture& picture, int w, int h) {
    // Each pixel takes the last colour whose test it passes: the sky, then the sun over it, the
    // far hill over both and the near hill over everything.
    picture.CreateSurface(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // t runs from 0 at the top to just under 1, so the sky goes from (120, 170, 245)
            // towards (240, 240, 245) and stays within a byte.
            const double t = double(y) / h;
            COLORREF c = MakeColour(static_cast<std::uint8_t>(120 + 120 * t),
                                    static_cast<std::uint8_t>(170 + 70 * t), 245);
            const double dx = x - 0.72 * w, dy = y - 0.22 * h;
            // Comparing squares gives a disc with a radius of a tenth of the width, 24 pixels for
            // a width of 240.
            if (dx * dx + dy * dy < 0.01 * w * w) c = MakeColour(255, 214, 90);
            // At a height of 290 this edge swings about 17 rows around row 180, and the near one
            // about 23 rows around row 215. Rows count downwards, so y above the edge's value lies
            // inside the hill.
            const double far = 0.62 * h + 0.06 * h * std::sin(x * 6.0 / w);
            const double near = 0.74 * h + 0.08 * h * std::sin(x * 4.0 / w + 2);
            if (y > far) c = MakeColour(110, 170, 90);
            if (y > near) c = MakeColour(70, 140, 60);
            picture.WritePixel(x, y, c);
        }
    }
}

// Shows a dialog at the handheld's width and saves what it looks like.
bool ShootDialog(QDialog& dialog, const QString& file) {
    // The width is fixed and the height follows the dialog's contents at its own size hint.
    dialog.resize(240, dialog.sizeHint().height());
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog)) return false;
    return dialog.grab().save(file);
}

void Tap(QWidget* w, int x, int y) {
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(x, y));
}

// The steps build on each other: the stroke is drawn while the toolbar is still a strip, then the
// panel is opened, and the later taps are aimed at the open panel. Moving a step changes what the
// following taps hit. Any failure to write, show or save ends the run with false.
bool Shoot(const QString& folder, int width, int height) {
    Picture art;
    PaintLandscape(art, width, height - 30);
    if (!WriteJpegFile(art, u"\\landscape.jpg", 9)) return false;
    SettingsRecord settings;
    Picture picture;
    // The canvas gets a path and no pixels, so what it shows has been read back from the JPEG file
    // written above.
    picture.path = u"\\landscape.jpg";
    CanvasWindow window(picture, settings);
    window.resize(width, height);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return false;
    QWidget* surface = &window.surface();
    const CanvasView& view = window.dialog().view();
    const Rect strip = window.dialog().toolbar().Area();
    Tap(surface, strip.x + 20, strip.y + 20);  // the pen
    // A wavy stroke over the hills, clear of the toolbar on the left.
    const int baseY = view.picY + view.visH * 22 / 25;
    const int left = strip.x + 60, right = view.picX + view.visW - 20;
    QPoint point(left, baseY);
    QTest::mousePress(surface, Qt::LeftButton, {}, point);
    for (int i = 1; i <= 60; ++i) {
        // Multiplying before dividing keeps the integer steps even and ends exactly at right when
        // i is 60. The sine's argument runs to 12, which makes almost two waves of 12 pixels up
        // and down.
        point = QPoint(left + i * (right - left) / 60,
                       baseY + static_cast<int>(12 * std::sin(i / 5.0)));
        QTest::mouseMove(surface, point);
    }
    QTest::mouseRelease(surface, Qt::LeftButton, {}, point);
    Tap(surface, strip.x + 20, strip.y + 60);  // the zoom cell: open the panel
    // The area is asked for again after the tap, since the open panel need not start where the
    // closed strip did.
    const Rect open = window.dialog().toolbar().Area();
    const char* names[] = {"file", "tool", "colour"};
    for (int tab = 0; tab < 3; ++tab) {
        // The tabs are 40 pixels apart, at offsets 60, 100 and 140, in the order of names.
        Tap(surface, open.x + 60 + 40 * tab, open.y + 150);
        // Lets whatever the tap has posted run before the window is grabbed.
        QApplication::processEvents();
        const QString name = qttest::ScreenshotFile(
            folder, QString("canvas-%1x%2-%3").arg(width).arg(height).arg(names[tab]));
        if (!window.grab().save(name)) return false;
    }
    // The remaining shots are needed once, so the larger size stops here and does not write the
    // same file names again.
    if (width != 240) return true;
    Tap(surface, open.x + 140, open.y + 150);  // the colour tab again: its button row
    QApplication::processEvents();
    if (!window.grab().save(qttest::ScreenshotFile(folder, "canvas-colour-buttons"))) return false;
    // The colour dialogs over the same picture, with the toolbar's digits.
    const CanvasToolbar& toolbar = window.dialog().toolbar();
    RgbDialog rgb(toolbar.Digits(), {70, 140, 60});
    RgbDialogView rgbView(rgb, nullptr);
    // The sliders get values other than the 70, 140, 60 handed in, so the dialog is shown with a
    // colour being changed.
    rgbView.slider(0)->setValue(200);
    rgbView.slider(2)->setValue(120);
    if (!ShootDialog(rgbView, qttest::ScreenshotFile(folder, "rgb-dialog"))) return false;
    HlsDialog hls(picture, 0, toolbar.Digits(), {});
    HlsDialogView hlsView(hls, nullptr);
    hlsView.slider(0)->setValue(-45);
    hlsView.slider(2)->setValue(30);
    return ShootDialog(hlsView, qttest::ScreenshotFile(folder, "hls-dialog"));
}

// A 4000 × 3000 photo opened in an 800 × 600 canvas: whole, at the zoom that fits it.
bool ShootFit(const QString& folder) {
    // Picture and window are both 4:3, so one factor, 800 / 4000 = 600 / 3000 = 0.2, fits both
    // directions.
    Picture art;
    PaintLandscape(art, 4000, 3000);
    if (!WriteJpegFile(art, u"\\landscape-photo.jpg", 9)) return false;
    SettingsRecord settings;
    Picture picture;
    picture.path = u"\\landscape-photo.jpg";
    CanvasWindow window(picture, settings);
    window.resize(800, 600);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return false;
    QApplication::processEvents();
    return window.grab().save(qttest::ScreenshotFile(folder, "canvas-fit"));
}

bool ShootDialogs(const QString& folder) {
    ScriptedHost host;
    SettingsRecord settings;
    settings.folders[0].Assign(u"\\My Documents\\");
    settings.folders[1].Assign(u"\\Storage Card\\pictures\\");
    // The count has to match the entries filled in above; the record does not work it out from the
    // assignments.
    settings.folderCount = 2;
    settings.jpegQuality = 9;
    SaveDialog save(host, settings, 16, u"\\My Documents\\landscape.gif");
    SaveDialogView saveView(save, nullptr);
    if (!ShootDialog(saveView, qttest::ScreenshotFile(folder, "save-dialog"))) return false;

    KeyTable keys;
    const KeyAssignment entries[] = {
        {0xC1, KeyAction::ZoomIn},     {0xC2, KeyAction::ZoomOut},
        {0x26, KeyAction::NextColour}, {0x28, KeyAction::PreviousColour},
        {0x74, KeyAction::Save},       {0xC3, KeyAction::EraserToggle}};
    // keyCount serves as the next free index and as the total, so the six entries land in slots 0
    // to 5 and leave it at 6, provided the table starts out empty.
    for (const KeyAssignment& entry : entries) keys.entries[keys.keyCount++] = entry;
    keys.useAppButtons = 1;
    KeySettingsDialog keySettings(host, keys, true);
    keySettings.Select(4);
    KeySettingsDialogView keysView(keySettings, nullptr);
    // This dialog is shot at the handheld's full 240 × 320, while ShootDialog would take the
    // height from the size hint.
    keysView.resize(240, 320);
    keysView.show();
    if (!QTest::qWaitForWindowExposed(&keysView)) return false;
    return keysView.grab().save(qttest::ScreenshotFile(folder, "key-settings-dialog"));
}

}  // namespace

// Exit codes: 0 when all shots were saved, 1 when one failed, 2 when the folder was not given.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The language is set before any window is built, so that all of them get their texts in it.
    qttest::UseScreenshotLanguage();
    if (argc < 2) {
        std::fprintf(stderr, "usage: dorimo_screenshots DIR\n");
        return 2;
    }
    // Declared ahead of the shots and kept until the end, since they write pictures under handheld
    // paths and open them again.
    TestPlaces places;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // The first failure stops the rest; the screenshots saved before it stay in the folder.
    const bool ok = Shoot(folder, 240, 320) && Shoot(folder, 480, 640) && ShootFit(folder) &&
                    ShootDialogs(folder);
    return ok ? 0 : 1;
}
