// dorimo: the pen-operated painting-memo program.
//   dorimo [--wide] [--scale N] [--root DIR]        opens the browser of the registered folders
//   dorimo [--wide] [--scale N] [--root DIR] FILE   opens FILE on the canvas
//   dorimo --help | --version
// --wide starts at the 480 × 640 size of wide handheld screens instead of 240 × 320; --scale
// draws that layout N times as large (by default as many times as makes the window about half
// as high as the screen); --root sets the storage root "\" (default $DORIMO_ROOT, else the home
// folder). A window opens where and as large as it was last left.

#include <QApplication>
#include <QString>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>

#include "imagefiles/OpenPicture.h"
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
#include "qt/dorimo/WindowPlacement.h"
#include "qt/host/CommandLine.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsRecord.h"

namespace {

const dorimo::CommandLineSpec kCommandLine{
    .program = "dorimo",
    .usage = "[--wide] [--scale N] [--root DIR] [FILE...]",
    .summary =
        "Without FILE the browser of the picture folders opens; with FILE, the canvas on "
        "the first one.",
    .version = DORIMO_VERSION,
    .options = {{"--wide", "", "the 480 x 640 screen instead of 240 x 320"},
                {"--scale", "N",
                 "draw the screen N times as large, 1 to 8 (default: about half"
                 " the screen's height)"},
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

// Why the file given cannot be shown on the canvas, as one line's end: what is wrong with it, and
// the JPEG library's words when it had any. Nothing for a picture dorimo reads.
std::optional<std::string> WhyNoPicture(std::u16string_view path) {
    dorimo::Picture probe;
    const dorimo::PictureResult read = dorimo::OpenPictureFile(probe, path, false, false);
    if (read) return std::nullopt;
    std::string why(dorimo::DescribeFault(read.fault()));
    for (const std::u16string& message : read.libraryMessages()) {
        why += " (" + dorimo::ToUtf8(message) + ")";
    }
    return why;
}

constexpr int kLargestScale = 8;
// The desktop choices that keep where the browser and a canvas opened on its own were left.
constexpr std::string_view kBrowserPlace = "browser-window";
constexpr std::string_view kCanvasPlace = "canvas-window";

// The --scale value: a whole number from 1 to kLargestScale.
std::optional<int> ScaleOption(const std::string& text) {
    int scale = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), scale);
    if (error != std::errc{} || end != text.data() + text.size() || scale < 1 ||
        scale > kLargestScale) {
        return std::nullopt;
    }
    return scale;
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
    if (commandLine.Has("--root")) {
        dorimo::devicepaths::SetStorageRoot(commandLine.options.at("--root"));
    }
    dorimo::Picture picture;
    if (!file.empty()) {
        picture.path = DevicePathOf(file);
        // Said before anything of the desktop starts, as for a file that cannot be read at all.
        if (auto why = WhyNoPicture(picture.path)) {
            std::fprintf(stderr, "dorimo: %s: %s\n", file.c_str(), why->c_str());
            return 1;
        }
    }
    std::optional<int> scale;
    if (commandLine.Has("--scale")) {
        scale = ScaleOption(commandLine.options.at("--scale"));
        if (!scale) {
            std::fprintf(stderr, "dorimo: --scale takes a whole number from 1 to %d\n",
                         kLargestScale);
            return 2;
        }
    }
    const QSize layout = commandLine.Has("--wide") ? QSize(480, 640) : QSize(240, 320);
    dorimo::ChooseLayoutScale(argc, argv, scale, layout.height());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("dorimo"));
    QApplication::setApplicationDisplayName(QStringLiteral("Dorimo"));
    dorimo::RegisterCanvasDialogViews();
    QApplication::setWindowIcon(dorimo::ProgramIcon());

    if (file.empty()) {
        dorimo::RegisterBrowserDialogs();
        dorimo::RegisterFileCommandDialogViews();
        dorimo::BrowserMainWindow browser;
        dorimo::RegisterMailWindows(browser.host());
        dorimo::PlaceWindow(browser, kBrowserPlace, layout);
        browser.show();
        browser.raise();
        browser.activateWindow();
        const int result = QApplication::exec();
        dorimo::RememberPlace(browser, kBrowserPlace);
        return result;
    }

    dorimo::SettingsRecord settings;
    dorimo::LoadSettings(settings);
    int result = 0;
    {
        dorimo::CanvasWindow window(picture, settings);
        dorimo::PlaceWindow(window, kCanvasPlace, layout);
        window.show();
        window.raise();
        window.activateWindow();
        result = QApplication::exec();
        dorimo::RememberPlace(window, kCanvasPlace);
    }
    // As the browser does after its canvas closed: the tools' settings reach the file.
    dorimo::SaveAtSavePoint(settings);
    return result;
}
