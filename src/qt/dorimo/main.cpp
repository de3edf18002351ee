// dorimo: the pen-operated painting-memo program.
//   dorimo [--wide] [--root DIR] FILE   opens FILE on the canvas
// --wide starts at the 480 × 640 size of wide handheld screens instead of 240 × 320; --root sets
// the storage root "\" (default $DORIMO_ROOT, else the home folder).

#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <filesystem>

#include "canvas/Picture.h"
#include "platform/DevicePaths.h"
#include "qt/dorimo/CanvasWindow.h"
#include "shell/SettingsFile.h"
#include "shell/SettingsRecord.h"

namespace {

struct Options {
    bool wide = false;
    QString root;
    QString file;
};

bool ParseOptions(const QStringList& arguments, Options& options) {
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--wide")) {
            options.wide = true;
        } else if (a == QLatin1String("--root") && i + 1 < arguments.size()) {
            options.root = arguments[++i];
        } else if (a.startsWith(QLatin1String("--")) || !options.file.isEmpty()) {
            return false;
        } else {
            options.file = a;
        }
    }
    return !options.file.isEmpty();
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
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("dorimo"));
    QApplication::setApplicationDisplayName(QStringLiteral("Dorimo"));
    Options options;
    if (!ParseOptions(QApplication::arguments(), options)) {
        std::fprintf(stderr, "usage: dorimo [--wide] [--root DIR] FILE\n");
        return 2;
    }
    if (!options.root.isEmpty()) {
        dorimo::devicepaths::SetStorageRoot(options.root.toStdU16String());
    }

    dorimo::SettingsRecord settings;
    dorimo::LoadSettings(settings);
    dorimo::Picture picture;
    picture.path = DevicePathOf(options.file);
    int result = 0;
    {
        dorimo::CanvasWindow window(picture, settings);
        window.resize(options.wide ? QSize(480, 640) : QSize(240, 320));
        window.show();
        result = QApplication::exec();
    }
    // As the browser does after its canvas closed: the tools' settings reach the file.
    dorimo::SaveSettings(settings);
    return result;
}
