#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Host.h"

namespace dorimo {

// The programs of the start menu are shown shortened: "ST:" stands for its folder.
inline constexpr std::u16string_view kStartMenuFolder = u"\\Windows\\スタート メニュー";
inline constexpr std::u16string_view kStartMenuShort = u"ST:";

// "プログラム": an edit field with a sorted drop-down list of programs; the chosen or typed text
// comes back in programText.
class ProgramPickerDialog final : public DialogModel {
  public:
    static constexpr const char16_t* kTitle = u"プログラム";

    std::u16string programText;
    std::vector<std::u16string> programs;  // the drop-down list, sorted
};

// The ".exe" and ".lnk" files of `folder` and its subfolders, the start-menu folder in each
// path replaced by "ST:", sorted.
std::vector<std::u16string> ScanPrograms(std::u16string_view folder);
// The full path of a chosen program: "ST:" back to the start-menu folder.
std::u16string ExpandProgramPath(std::u16string_view chosen);

}  // namespace dorimo
