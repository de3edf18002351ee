#pragma once
// Test fixtures for the installer: a real temporary folder with the installer's places in it, and
// a stand-in application manager that records how it was started.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "installer/Installer.h"

namespace carrow::testing {

void WriteFile(const std::filesystem::path& file, const std::string& contents);
std::string ReadFile(const std::filesystem::path& file);

// A fresh folder, removed again (with everything in it) at the end of the test.
class TempFolder {
  public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

struct ManagerRun {
    std::vector<std::string> arguments;
    std::filesystem::path workingFolder;
};

// A shell script standing in for the application manager: it writes its arguments and its
// working folder to a record file.
class StandInManager {
  public:
    explicit StandInManager(const std::filesystem::path& folder,
                            const std::string& name = "ceappmgr");
    const std::filesystem::path& Program() const { return program_; }
    // Waits until the programs this process started have ended and reads the record; nothing
    // when none was started or it left no record.
    std::optional<ManagerRun> WaitForRun() const;

  private:
    std::filesystem::path program_;
    std::filesystem::path record_;
};

// One installer run laid out in a temporary folder: home/ (HOME and the XDG folders point inside
// it), package/ (the installer's own folder), work/ (the current folder holding carrow.ini),
// windows/ (with temp/) and bin/ (the stand-in manager).
class InstallerSandbox {
  public:
    InstallerSandbox();
    std::filesystem::path Package() const { return root_.Path() / "package"; }
    std::filesystem::path Work() const { return root_.Path() / "work"; }
    std::filesystem::path Home() const { return root_.Path() / "home"; }
    std::filesystem::path Bin() const { return root_.Path() / "bin"; }
    std::filesystem::path TempFolder() const { return root_.Path() / "windows" / "temp"; }
    const StandInManager& Manager() const { return manager_; }

    void WriteCarrowIni(const std::string& contents) const;
    // A package file in the installer's folder whose contents name it.
    void WritePackageFile(const std::string& name) const;
    InstallerPlaces Places() const;
    // The names in the temporary folder, sorted.
    std::vector<std::string> TempFolderNames() const;

  private:
    carrow::testing::TempFolder root_;
    StandInManager manager_;
};

}  // namespace carrow::testing
