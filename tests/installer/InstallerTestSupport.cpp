/*
 * Builds the temporary world an installer test runs in and reads back what happened there.
 * InstallerSandbox lays out the folders and points HOME and the XDG variables into them, while
 * StandInManager writes a shell script that records how it was started. A test passes Places() to
 * the installer and then calls WaitForRun, which waits for child processes to end before it parses
 * the record.
 */
#include "InstallerTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/Waits.h"

namespace carrow::testing {

void WriteFile(const std::filesystem::path& file, const std::string& contents) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << contents;
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

// A missing file and an empty one both come back as an empty string.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "carrow-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = std::filesystem::canonical(pattern);
}

TempFolder::~TempFolder() {
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

StandInManager::StandInManager(const std::filesystem::path& folder, const std::string& name)
    : program_(folder / name), record_(folder / (name + ".record")) {
    std::filesystem::create_directories(folder);
    // The record holds the working folder, the argument count and then one argument per line. The
    // count is needed because printf prints one empty line even when there are no arguments.
    WriteFile(program_, "#!/bin/sh\n{ pwd -P; printf '%s\\n' \"$#\"; printf '%s\\n' \"$@\"; } > '" +
                            record_.string() + "'\n");
    std::filesystem::permissions(program_, std::filesystem::perms::owner_all);
}

std::optional<ManagerRun> StandInManager::WaitForRun() const {
    if (!dorimo::testing::WaitForNoChildren()) return std::nullopt;
    std::ifstream in(record_);
    ManagerRun run;
    std::string line;
    int count = 0;
    if (!std::getline(in, line)) return std::nullopt;
    run.workingFolder = line;
    if (!(in >> count)) return std::nullopt;
    // Reading the number leaves its line end behind. Without this call, that rest would be taken
    // as an empty first argument.
    std::getline(in, line);
    while (count-- > 0 && std::getline(in, line)) run.arguments.push_back(line);
    return run;
}

InstallerSandbox::InstallerSandbox() : manager_(root_.Path() / "bin") {
    // bin/ is not in the list because manager_, built after root_, has already created it.
    for (const char* folder : {"home/.config", "home/.cache", "package", "work", "windows/temp"}) {
        std::filesystem::create_directories(root_.Path() / folder);
    }
    setenv("HOME", Home().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (Home() / ".config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (Home() / ".cache").c_str(), 1);
}

void InstallerSandbox::WriteCarrowIni(const std::string& contents) const {
    WriteFile(Work() / "carrow.ini", contents);
}

void InstallerSandbox::WritePackageFile(const std::string& name) const {
    WriteFile(Package() / name, "contents of " + name);
}

InstallerPlaces InstallerSandbox::Places() const {
    return {.packageIni = Work() / "carrow.ini",
            .ownFolder = Package(),
            .windowsFolder = root_.Path() / "windows",
            .manager = manager_.Program()};
}

std::vector<std::string> InstallerSandbox::TempFolderNames() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(TempFolder())) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator promises no order, so sorting makes the result comparable.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace carrow::testing
