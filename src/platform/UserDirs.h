#pragma once

#include <filesystem>

namespace dorimo {

// The desktop's pictures folder, as xdg-user-dir PICTURES names it: XDG_PICTURES_DIR of
// `configHome`/user-dirs.dirs, where only a leading "$HOME" is expanded (to `home`);
// `home`/Pictures when the file does not set it, or sets it to the home itself (what xdg-user-dirs
// writes for a folder it leaves out).
std::filesystem::path PicturesFolderIn(const std::filesystem::path& home,
                                       const std::filesystem::path& configHome);

}  // namespace dorimo
