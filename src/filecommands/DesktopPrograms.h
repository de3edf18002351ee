#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace dorimo {

// "ST:" in the program list stands for the desktop's application folders, as it stood for the
// handheld's start menu: "ST:/graphics/gimp.desktop" is graphics/gimp.desktop in the first of
// those folders that has it.
inline constexpr std::u16string_view kStartMenuMark = u"ST:";

// The application folders in the order the desktop looks programs up: applications/ in
// $XDG_DATA_HOME, then in each folder of $XDG_DATA_DIRS.
std::vector<std::filesystem::path> ApplicationFolders();

// The .desktop files and executables below the folders (links to folders not followed), each as
// "ST:/" plus its path inside its folder; a name found in two folders is listed once.
std::vector<std::u16string> ScanPrograms(const std::vector<std::filesystem::path>& folders);

// The full path that a chosen program text stands for, as it is stored: "ST:/x" becomes x in the
// first folder that has it (in the first folder when none does); any other text stays.
std::u16string ProgramPath(std::u16string_view programText,
                           const std::vector<std::filesystem::path>& folders);

}  // namespace dorimo
