#pragma once
// The package description: section [CARROW] of the installer's ini file.

#include <filesystem>
#include <string>
#include <vector>

namespace carrow {

// What the ini file's keys are read into: file names get a buffer of 300, the two lines 99.
inline constexpr std::size_t kFileNameBuffer = 300;
inline constexpr std::size_t kLineBuffer = 99;
inline constexpr int kCabFileKeys = 10;

struct PackageDescription {
    std::string iniFile;                // "inifile": the application manager's ini file
    std::string title;                  // "title"
    std::string message;                // "message"
    std::vector<std::string> cabFiles;  // "cabfile1" ... "cabfile10", empty ones left out
};

PackageDescription ReadPackageDescription(const std::filesystem::path& iniPath);

}  // namespace carrow
