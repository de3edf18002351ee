// Writes screenshots of the browser with a picture previewed, at 240 × 320 and 480 × 640, and
// the two icon-help pictures, into the folder given (the README shows them from docs/):
//   dorimo_browser_screenshots DIR

#include <QApplication>
#include <QTableView>
#include <QTest>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "imagefiles/jpeg/JpegFile.h"
#include "qt/dorimo/BrowserDialogs.h"
#include "qt/dorimo/BrowserMainWindow.h"
#include "qt/support/ScreenshotFiles.h"
#include "support/ScriptedHost.h"
#include "support/TestPlaces.h"

namespace {

using namespace dorimo;

// A bunch of flowers on a green meadow under a pale sky.
bool WriteMeadow(const std::u16string& path, int w, int h) {
    Picture picture;
    if (!picture.CreateSurface(w, h)) return false;
    const COLORREF petals[] = {MakeColour(235, 80, 120), MakeColour(250, 200, 60),
                               MakeColour(150, 110, 230)};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            COLORREF c = y < h / 3 ? MakeColour(200, 225, 250) : MakeColour(90, 160, 80);
            for (int k = 0; k < 9; ++k) {
                const double cx = w * (0.1 + 0.1 * k), cy = h * (0.45 + 0.05 * (k % 4));
                const double d = std::hypot(x - cx, y - cy);
                if (d < w * 0.045) c = petals[k % 3];
                if (d < w * 0.015) c = MakeColour(255, 240, 200);
            }
            picture.WritePixel(x, y, c);
        }
    }
    return WriteJpegFile(picture, path, 9).ok();
}

bool Shoot(const QString& folder, int width, int height, const std::u16string& shown) {
    BrowserMainWindow window;
    window.resize(width, height);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return false;
    window.browser().SetSelectedName(shown);
    window.browser().SelectByName();
    window.browser().ShowSelection();
    QApplication::processEvents();
    return window.grab().save(
        qttest::ScreenshotFile(folder, QString("browser-%1x%2").arg(width).arg(height)));
}

bool SaveHelp(const QString& folder, bool wide) {
    const QImage help = IconHelpPicture(wide);
    return help.save(qttest::ScreenshotFile(
        folder, QString("icon-help-%1x%2").arg(help.width()).arg(help.height())));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    qttest::UseScreenshotLanguage();
    if (argc < 2) {
        std::fprintf(stderr, "usage: dorimo_browser_screenshots DIR\n");
        return 2;
    }
    TestPlaces places;
    RegisterBrowserDialogs();
    std::filesystem::create_directories(places.root() / "My Documents");
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const bool ok = WriteMeadow(u"\\My Documents\\meadow.jpg", 240, 160) &&
                    WriteMeadow(u"\\My Documents\\meadow-wide.jpg", 480, 320) &&
                    Shoot(folder, 240, 320, u"meadow.jpg") &&
                    Shoot(folder, 480, 640, u"meadow-wide.jpg") && SaveHelp(folder, false) &&
                    SaveHelp(folder, true);
    return ok ? 0 : 1;
}
