// dorimo: the pen-operated painting-memo program.
//   dorimo [--wide] [--root DIR]        opens the browser of the registered picture folders
//   dorimo [--wide] [--root DIR] FILE   opens FILE on the canvas
//   dorimo --help | --version
// --wide starts at the 480 × 640 size of wide handheld screens instead of 240 × 320; --root sets
// the storage root "\" (default $DORIMO_ROOT, else the home folder).

#include <QApplication>
#include <QString>
#include <cstdio>
#include <filesystem>

#include "picture/Picture.h"
#include "platform/DevicePaths.h"
#include "platform/Language.h"
#include "platform/ReadableFile.h"
#include "platform/Utf8.h"
#include "qt/dorimo/BrowserDialogs.h"
#include "qt/dorimo/BrowserMainWindow.h"
#include "qt/dorimo/CanvasDialogViews.h"
#include "qt/dorimo/CanvasWindow.h"
#include "qt/dorimo/FileCommandDialogViews.h"
#include "qt/dorimo/SendMailWindow.h"
#include "qt/host/CommandLine.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsRecord.h"

namespace {

const dorimo::CommandLineSpec kCommandLine{
    .program = "dorimo",
    .usage = "[--wide] [--root DIR] [FILE...]",
    .summary =
        "Without FILE the browser of the picture folders opens; with FILE, the canvas on "
        "the first one.",
    .version = DORIMO_VERSION,
    .options = {{"--wide", "", "the 480 x 640 screen instead of 240 x 320"},
                {"--root", "DIR", "the storage root \"\\\" (default $DORIMO_ROOT, else home)"}},
    // The desktop may hand over several files; the canvas shows one, the first.
    .maxFiles = 1 << 20,
};

// The handheld form of a file given on the command line, from its own bytes. A file outside
// every mapped place is reached by making its folder the storage root.
std::u16string DevicePathOf(const std::string& file) {
    std::error_code error;
    std::filesystem::path host = std::filesystem::absolute(file, error);
    host = host.lexically_normal();
    std::u16string device = dorimo::devicepaths::ToDevice(host);
    if (device.empty()) {
        dorimo::devicepaths::SetStorageRoot(host.parent_path());
        device = u"\\" + dorimo::FromHostName(host.filename().native());
    }
    return device;
}

}  // namespace

int main(int argc, char** argv) {
    dorimo::CommandLine commandLine;
    if (auto status = dorimo::ParseCommandLine(argc, argv, kCommandLine, commandLine)) {
        return *status;
    }
    dorimo::UseLanguageOfEnvironment();
    const std::string file = commandLine.files.empty() ? std::string() : commandLine.files.front();
    if (!file.empty()) {
        if (auto why = dorimo::WhyUnreadable(file)) {
            std::fprintf(stderr, "dorimo: %s: %s\n", commandLine.files.front().c_str(),
                         why->c_str());
            return 1;
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("dorimo"));
    QApplication::setApplicationDisplayName(QStringLiteral("Dorimo"));
    dorimo::RegisterCanvasDialogViews();
    QApplication::setWindowIcon(dorimo::ProgramIcon());
    if (commandLine.Has("--root")) {
        dorimo::devicepaths::SetStorageRoot(commandLine.options.at("--root"));
    }

    const QSize screen = commandLine.Has("--wide") ? QSize(480, 640) : QSize(240, 320);
    if (file.empty()) {
        dorimo::RegisterBrowserDialogs();
        dorimo::RegisterFileCommandDialogViews();
        dorimo::BrowserMainWindow browser;
        dorimo::RegisterMailWindows(browser.host());
        browser.resize(screen);
        browser.show();
        browser.raise();
        browser.activateWindow();
        return QApplication::exec();
    }

    dorimo::SettingsRecord settings;
    dorimo::LoadSettings(settings);
    dorimo::Picture picture;
    picture.path = DevicePathOf(file);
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
    dorimo::SaveAtSavePoint(settings);
    return result;
}
