#pragma once
// The installer's dialog logic: what the title and message lines say, whether installing is
// possible, and the installation itself (copy the package to the temporary folder, hand it to the
// application manager).

#include <filesystem>
#include <optional>
#include <string>

#include "installer/PackageDescription.h"
#include "installer/PackagePaths.h"

namespace carrow {

inline constexpr const char* kManagerNotFound = "CeAppMgr program not found";
inline constexpr const char* kIniFileNotFound = "Ini file not found";

// Where one run of the installer finds things.
struct InstallerPlaces {
    std::filesystem::path packageIni;              // carrow.ini in the current folder
    std::filesystem::path ownFolder;               // the installer's own folder
    std::filesystem::path windowsFolder;           // holds the temp/ folder
    std::optional<std::filesystem::path> manager;  // the application manager, when found
};

struct DialogLines {
    std::string title;
    std::string message;
    bool installEnabled = false;
};

class Installer {
  public:
    explicit Installer(InstallerPlaces places);

    const DialogLines& Lines() const { return lines_; }

    // Copies the ini file and then the CAB files in key order into the temporary folder and
    // starts the manager on the copy there. When a copy fails (later CAB files are then not
    // copied) the manager is started on the ini file in the installer's own folder instead.
    // Does nothing while installing is not possible.
    void Install() const;

  private:
    bool CopyPackage() const;

    InstallerPlaces places_;
    PackageDescription description_;
    PackagePaths paths_;
    DialogLines lines_;
};

}  // namespace carrow
