// Writes screenshots of the browser with a picture previewed, at 240 × 320 and 480 × 640, of the
// wide browser on a folder of photos, and the two icon-help pictures, into the folder given (the
// README shows them from docs/):
//   dorimo_browser_screenshots DIR

#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "imagefiles/jpeg/JpegFile.h"
#include "platform/DevicePaths.h"
#include "platform/Utf8.h"
#include "qt/dorimo/BrowserDialogs.h"
#include "qt/dorimo/BrowserMainWindow.h"
#include "qt/support/ScreenshotFiles.h"
#include "settings/SettingsFile.h"
#include "support/TestPlaces.h"

namespace {

using namespace dorimo;

// A bunch of flowers on a green meadow under a pale sky.
bool WriteMeadow(const std::u16string& path, int w, int h) {
    // Decides each pixel by its distance to nine flower centres in turn, so where flowers overlap
    // the later one lies on top. Returns false when the surface cannot be made or the file cannot
    // be written.
    Picture picture;
    if (!picture.CreateSurface(w, h)) return false;
    const COLORREF petals[] = {MakeColour(235, 80, 120), MakeColour(250, 200, 60),
                               MakeColour(150, 110, 230)};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            COLORREF c = y < h / 3 ? MakeColour(200, 225, 250) : MakeColour(90, 160, 80);
            for (int k = 0; k < 9; ++k) {
                // The centres lie at 0.1 to 0.9 of the width, and their heights repeat in steps of
                // four. In a 240 × 160 picture, k = 5 gives 144, 80.
                const double cx = w * (0.1 + 0.1 * k), cy = h * (0.45 + 0.05 * (k % 4));
                const double d = std::hypot(x - cx, y - cy);
                if (d < w * 0.045) c = petals[k % 3];
                // Tested after the petals because the heart lies inside them: at a width of 240
                // the radii are 10.8 and 3.6 pixels.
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
    // The name is set first, since SelectByName takes no argument and has to work from it.
    window.browser().SetSelectedName(shown);
    window.browser().SelectByName();
    window.browser().ShowSelection();
    // Lets queued layout and painting finish before the window is grabbed.
    QApplication::processEvents();
    return window.grab().save(
        qttest::ScreenshotFile(folder, QString("browser-%1x%2").arg(width).arg(height)));
}

// The wide browser on a folder of photos, newest first, the list's columns whole, with a
// 4000 × 3000 photo in the pane, shown whole.
bool ShootWideList(const QString& folder) {
    const struct {
        const char* name;
        int width, height;
        int daysAgo;
    } photos[] = {{"IMG_20260412_103015.jpg", 4000, 3000, 0},
                  {"harbour-at-dusk.jpg", 3000, 2000, 3},
                  {"meadow-in-may.jpg", 1600, 1200, 12},
                  {"sketch.jpg", 640, 480, 40}};
    const auto now = std::filesystem::file_time_type::clock::now();
    for (const auto& photo : photos) {
        const std::u16string path = u"\\Photos\\" + FromHostName(photo.name);
        if (!WriteMeadow(path, photo.width, photo.height)) return false;
        // Set after the file is written, because writing stamps it with the current time. Twelve
        // days ago, for example, is 288 hours before now.
        std::filesystem::last_write_time(devicepaths::ToHost(path),
                                         now - std::chrono::hours(24 * photo.daysAgo));
    }
    SettingsRecord settings;
    LoadSettings(settings);
    // The other settings stay as loaded; only the folder list is cut to this one. It must be saved
    // before the window is made, for the browser to open on it.
    settings.folders[0].Assign(u"\\Photos\\");
    settings.folderCount = 1;
    if (SaveSettings(settings)) return false;
    BrowserMainWindow window;
    window.resize(480, 640);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return false;
    // Two taps on the time's header: newest first.
    QHeaderView& header = *window.fileView().horizontalHeader();
    const QPoint dateHeader(header.sectionViewportPosition(2) + header.sectionSize(2) / 2,
                            header.height() / 2);
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, dateHeader);
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, dateHeader);
    window.browser().SetSelectedName(u"IMG_20260412_103015.jpg");
    window.browser().SelectByName();
    window.browser().ShowSelection();
    QApplication::processEvents();
    return window.grab().save(qttest::ScreenshotFile(folder, "browser-wide-columns"));
}

// The picture's own size goes into the file name, so the narrow and wide help need different sizes
// to keep from overwriting each other.
bool SaveHelp(const QString& folder, bool wide) {
    const QImage help = IconHelpPicture(wide);
    return help.save(qttest::ScreenshotFile(
        folder, QString("icon-help-%1x%2").arg(help.width()).arg(help.height())));
}

}  // namespace

int main(int argc, char** argv) {
    // Qt needs the application object before the first widget or pixmap is made.
    QApplication app(argc, argv);
    qttest::UseScreenshotLanguage();
    if (argc < 2) {
        std::fprintf(stderr, "usage: dorimo_browser_screenshots DIR\n");
        return 2;
    }
    TestPlaces places;
    RegisterBrowserDialogs();
    std::filesystem::create_directories(places.root() / "My Documents");
    std::filesystem::create_directories(places.root() / "Photos");
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // The chain stops at the first failure. ShootWideList comes after both Shoot calls because it
    // saves a folder list that no longer holds the meadow pictures' folder.
    const bool ok = WriteMeadow(u"\\My Documents\\meadow.jpg", 240, 160) &&
                    WriteMeadow(u"\\My Documents\\meadow-wide.jpg", 480, 320) &&
                    Shoot(folder, 240, 320, u"meadow.jpg") &&
                    Shoot(folder, 480, 640, u"meadow-wide.jpg") && ShootWideList(folder) &&
                    SaveHelp(folder, false) && SaveHelp(folder, true);
    // Exits with 0 when every picture was saved, 1 when a step failed, and 2 above when no folder
    // was given.
    return ok ? 0 : 1;
}
