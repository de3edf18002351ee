// dorimo: the pen-operated painting-memo program.
//   dorimo [--wide] [--root DIR]        opens the browser of the registered picture folders
//   dorimo [--wide] [--root DIR] FILE   opens FILE on the canvas
//   dorimo --help | --version
// --wide starts at the 480 × 640 size of wide handheld screens instead of 240 × 320; --root sets
// the storage root "\" (default $DORIMO_ROOT, else the home folder).

#include <QApplication>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <filesystem>

#include "picture/Picture.h"
#include "platform/DevicePaths.h"
#include "qt/dorimo/BrowserDialogs.h"
#include "qt/dorimo/BrowserMainWindow.h"
#include "qt/dorimo/CanvasWindow.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsRecord.h"

namespace {

constexpr const char* kUsage =
    "usage: dorimo [--wide] [--root DIR] [FILE]\n"
    "  without FILE the browser of the picture folders opens; with FILE its canvas\n"
    "  --wide       the 480 x 640 screen instead of 240 x 320\n"
    "  --root DIR   the storage root \"\\\" (default $DORIMO_ROOT, else the home folder)\n"
    "  --help, --version\n";
constexpr const char* kVersion = "dorimo 1.00\n";

struct Options {
    bool help = false;
    bool version = false;
    bool wide = false;
    QString root;
    QString file;
};

// Our options; Qt's own (a single dash, some with a value) are left to QApplication. Parsed
// before the application exists, so that a usage line needs no display.
bool ParseOptions(int argc, char** argv, Options& options) {
    const QStringList qtWithValue = {"-platform",        "-display",      "-style",
                                     "-qwindowgeometry", "-qwindowtitle", "-platformtheme",
                                     "-plugin"};
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("--help")) {
            options.help = true;
        } else if (a == QLatin1String("--version")) {
            options.version = true;
        } else if (a == QLatin1String("--wide")) {
            options.wide = true;
        } else if (a == QLatin1String("--root") && i + 1 < argc) {
            options.root = QString::fromLocal8Bit(argv[++i]);
        } else if (qtWithValue.contains(a)) {
            ++i;
        } else if (a.startsWith(QLatin1String("--"))) {
            return false;
        } else if (!a.startsWith(QLatin1Char('-')) && options.file.isEmpty()) {
            // The desktop may hand over several files; the canvas shows one, the first.
            options.file = a;
        }
    }
    return true;
}

// The handheld form of a file given on the command line. A file outside every mapped place is
// reached by making its folder the storage root.
std::u16string DevicePathOf(const QString& file) {
    std::error_code error;
    std::filesystem::path host = std::filesystem::absolute(file.toStdU16String(), error);
    host = host.lexically_normal();
    std::u16string device = dorimo::devicepaths::ToDevice(host);
    if (device.empty()) {
        dorimo::devicepaths::SetStorageRoot(host.parent_path());
        device = u"\\" + host.filename().u16string();
    }
    return device;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (options.help || options.version) {
        std::fputs(options.help ? kUsage : kVersion, stdout);
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("dorimo"));
    QApplication::setApplicationDisplayName(QStringLiteral("Dorimo"));
    QApplication::setWindowIcon(dorimo::ProgramIcon());
    if (!options.root.isEmpty()) {
        dorimo::devicepaths::SetStorageRoot(options.root.toStdU16String());
    }

    const QSize screen = options.wide ? QSize(480, 640) : QSize(240, 320);
    if (options.file.isEmpty()) {
        dorimo::RegisterBrowserDialogs();
        dorimo::BrowserMainWindow browser;
        browser.resize(screen);
        browser.show();
        browser.raise();
        browser.activateWindow();
        return QApplication::exec();
    }

    dorimo::SettingsRecord settings;
    dorimo::LoadSettings(settings);
    dorimo::Picture picture;
    picture.path = DevicePathOf(options.file);
    int result = 0;
    {
        dorimo::CanvasWindow window(picture, settings);
        window.resize(screen);
        window.show();
        window.raise();
        window.activateWindow();
        result = QApplication::exec();
    }
    // As the browser does after its canvas closed: the tools' settings reach the file.
    dorimo::SaveSettings(settings);
    return result;
}
