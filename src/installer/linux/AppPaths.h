#pragma once
// Finding the handheld platform's application manager. Windows registers it under App Paths in
// the registry; here the installer keeps its own list of application paths,
// $XDG_CONFIG_HOME/carrow/app-paths.ini, section [App Paths], key CEAPPMGR.EXE, and otherwise
// looks for `ceappmgr` on PATH.

#include <filesystem>
#include <optional>

namespace carrow {

// An absolute path to an executable file, or nothing when the manager is not installed.
std::optional<std::filesystem::path> FindManagerProgram();

}  // namespace carrow
