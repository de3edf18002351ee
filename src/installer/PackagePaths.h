#pragma once
// Where the package files are copied from and to.

#include <filesystem>
#include <string_view>

namespace carrow {

struct PackagePaths {
    std::filesystem::path sourceFolder;  // the installer's own folder
    std::filesystem::path sourceIni;     // the manager's ini file there
    std::filesystem::path tempFolder;    // temp/ under the Windows folder
    std::filesystem::path tempIni;       // the copy of the ini file there
};

// The package's names must be plain file names: with a folder part, "..", or an absolute path the
// copies would read and write outside the installer's folder and the temporary folder.
bool IsPlainFileName(std::string_view name);

PackagePaths WorkOutPaths(const std::filesystem::path& ownFolder,
                          const std::filesystem::path& windowsFolder, std::string_view iniFile);

}  // namespace carrow
