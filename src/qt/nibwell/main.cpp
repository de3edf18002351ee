// nibwell: the pen editor. Edits the 24 tips of a pen set and writes the pen files that dorimo
// loads. Usage: nibwell [FILE.pen]
#include <QApplication>
#include <cstdio>

#include "pens/PenFile.h"
#include "platform/DevicePaths.h"
#include "platform/Language.h"
#include "platform/ReadableFile.h"
#include "qt/host/CommandLine.h"
#include "qt/host/QtHost.h"
#include "qt/nibwell/FileDialogView.h"
#include "qt/nibwell/NibwellWindow.h"

namespace {

const dorimo::CommandLineSpec kCommandLine{
    .program = "nibwell",
    .usage = "[FILE.pen]",
    .summary = "Edits the 24 pen tips that dorimo draws with, and opens or writes FILE.pen.",
    .version = DORIMO_VERSION,
    .options = {},
    .maxFiles = 1,
};

}  // namespace

int main(int argc, char** argv) {
    dorimo::CommandLine commandLine;
    if (auto status = dorimo::ParseCommandLine(argc, argv, kCommandLine, commandLine)) {
        return *status;
    }
    dorimo::UseLanguageOfEnvironment();
    for (const std::string& file : commandLine.files) {
        if (auto why = dorimo::WhyUnreadable(file)) {
            std::fprintf(stderr, "nibwell: %s: %s\n", file.c_str(), why->c_str());
            return 1;
        }
    }
    // A desktop program: every path the user picks is a host path, and with the file system's
    // root as the storage root each one reads as itself.
    dorimo::devicepaths::SetStorageRoot("/");
    // A file that is not a pen file is said so before any window opens, as an unreadable one is.
    for (const std::string& file : commandLine.files) {
        dorimo::pattern_set set;
        const dorimo::PenFileStatus status =
            dorimo::ReadPenFile(dorimo::devicepaths::ToDeviceAnywhere(file), set);
        if (status != dorimo::PenFileStatus::Ok) {
            std::fprintf(stderr, "nibwell: %s: %s\n", file.c_str(),
                         status == dorimo::PenFileStatus::ReadFailed ? "the pen file is cut short"
                                                                     : "not a pen file");
            return 1;
        }
    }
    QApplication application(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Nibwell"));
    dorimo::RegisterFileDialogView();

    dorimo::QtHost host;
    dorimo::NibwellWindow window(host);
    window.show();
    if (!commandLine.files.empty()) {
        window.OpenAtStart(commandLine.files.front());
    }
    return application.exec();
}
