#pragma once
// The folders the installer takes from the host system.

#include <filesystem>

namespace carrow {

// The folder of the running program (what GetModuleFileName names, without the file name).
std::filesystem::path OwnFolder();

// $XDG_CONFIG_HOME, else ~/.config.
std::filesystem::path ConfigHome();

// The stand-in for the Windows directory: $XDG_CACHE_HOME/carrow, else ~/.cache/carrow. Its temp/
// subfolder is created when missing, as it always exists under Windows.
std::filesystem::path WindowsFolder();

}  // namespace carrow
