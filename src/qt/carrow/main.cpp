// carrow: copies the handheld package named by ./carrow.ini to the temporary folder and hands it
// to the application manager.
#include <QApplication>

#include "installer/Installer.h"
#include "installer/linux/AppPaths.h"
#include "installer/linux/HostFolders.h"
#include "qt/carrow/InstallDialog.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    carrow::InstallerPlaces places{
        .packageIni = "carrow.ini",
        .ownFolder = carrow::OwnFolder(),
        .windowsFolder = carrow::WindowsFolder(),
        .manager = carrow::FindManagerProgram(),
    };
    InstallDialog dialog{carrow::Installer(std::move(places))};
    dialog.exec();
    return 0;
}
