// carrow: copies the handheld package named by ./carrow.ini to the temporary folder and hands it
// to the application manager.
#include <QApplication>

#include "installer/Installer.h"
#include "installer/linux/AppPaths.h"
#include "installer/linux/HostFolders.h"
#include "platform/Language.h"
#include "qt/carrow/InstallDialog.h"
#include "qt/host/CommandLine.h"

namespace {

const dorimo::CommandLineSpec kCommandLine{
    .program = "carrow",
    .usage = "",
    .summary =
        "Installs the handheld package that ./carrow.ini describes through the "
        "application manager.",
    .version = DORIMO_VERSION,
    .options = {},
    .maxFiles = 0,
};

}  // namespace

int main(int argc, char** argv) {
    dorimo::CommandLine commandLine;
    // A status means the program is to end here with that exit code. This is settled before
    // QApplication exists, so it needs no display.
    if (auto status = dorimo::ParseCommandLine(argc, argv, kCommandLine, commandLine)) {
        return *status;
    }
    // Comes before the dialog is built, because its constructor picks the banner by language.
    dorimo::UseLanguageOfEnvironment();
    // Has to exist before the dialog, as Qt widgets and pixmaps cannot be made without it.
    QApplication application(argc, argv);
    carrow::InstallerPlaces places{
        .packageIni = "carrow.ini",
        .ownFolder = carrow::OwnFolder(),
        .windowsFolder = carrow::WindowsFolder(),
        .manager = carrow::FindManagerProgram(),
    };
    InstallDialog dialog{carrow::Installer(std::move(places))};
    // The result is not looked at: the exit code is 0 after installing and after cancelling alike.
    dialog.exec();
    return 0;
}
