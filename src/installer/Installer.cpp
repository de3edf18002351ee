/*
 * Decides from the manager's presence and the package description whether installing is possible,
 * then copies the package and starts the manager on it. The constructor fills the dialog lines and
 * paths once, and Install depends on that state.
 */
#include "installer/Installer.h"

#include "installer/linux/CopyFile.h"
#include "platform/Launcher.h"

namespace carrow {

Installer::Installer(InstallerPlaces places) : places_(std::move(places)) {
    // Both early returns leave installEnabled at its default of false, which keeps Install from
    // using the empty manager or the unset paths.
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
    // Whether the manager started is not reported: the installer goes on either way.
    const bool copied = CopyPackage();
    const std::string ini[] = {(copied ? paths_.tempIni : paths_.sourceIni).native()};
    dorimo::StartProgram(*places_.manager, ini, copied ? paths_.tempFolder : paths_.sourceFolder);
}

bool Installer::CopyPackage() const {
    if (!CopyFileOverwriting(paths_.sourceIni, paths_.tempIni)) return false;
    for (const auto& cabFile : description_.cabFiles) {
        // Each name is checked just before it is joined to the folders; a bad third name still
        // leaves the first two copied.
        if (!IsPlainFileName(cabFile) ||
            !CopyFileOverwriting(paths_.sourceFolder / cabFile, paths_.tempFolder / cabFile)) {
            return false;
        }
    }
    return true;
}

}  // namespace carrow
