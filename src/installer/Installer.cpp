/*
 * Decides on construction whether a package can be installed, and on request copies it and starts
 * the manager. The constructor sets installEnabled only after finding the manager and working out
 * the paths, so Install can use both once it has checked that flag.
 */
#include "installer/Installer.h"

#include "installer/linux/CopyFile.h"
#include "installer/linux/StartProgram.h"

namespace carrow {

Installer::Installer(InstallerPlaces places) : places_(std::move(places)) {
    if (!places_.manager) {
        lines_.message = kManagerNotFound;
        return;
    }
    description_ = ReadPackageDescription(places_.packageIni);
    if (!IsPlainFileName(description_.iniFile)) {
        lines_.message = kIniFileNotFound;
        return;
    }
    paths_ = WorkOutPaths(places_.ownFolder, places_.windowsFolder, description_.iniFile);
    lines_ = {.title = description_.title, .message = description_.message, .installEnabled = true};
}

void Installer::Install() const {
    if (!lines_.installEnabled) return;
    if (CopyPackage()) {
        StartProgram(*places_.manager, paths_.tempIni, paths_.tempFolder);
    } else {
        StartProgram(*places_.manager, paths_.sourceIni, paths_.sourceFolder);
    }
}

bool Installer::CopyPackage() const {
    if (!CopyFileOverwriting(paths_.sourceIni, paths_.tempIni)) return false;
    for (const auto& cabFile : description_.cabFiles) {
        // Checked before joining, because an absolute name would replace the folder in the path.
        // Files copied before a failure stay in the temporary folder.
        if (!IsPlainFileName(cabFile) ||
            !CopyFileOverwriting(paths_.sourceFolder / cabFile, paths_.tempFolder / cabFile)) {
            return false;
        }
    }
    return true;
}

}  // namespace carrow
