#pragma once

#include <string>
#include <vector>

#include "platform/Host.h"
#include "platform/Translation.h"

namespace dorimo {

// The program dialog "プログラム": the program that OPEN starts, picked from a sorted list or
// typed. The caller gives the list (the installed programs) and the stored program, and turns
// the chosen text back into a full path.
class ProgramPickerDialog final : public DialogModel {
  public:
    static constexpr ScreenText kTitle = Tr(u"プログラム");

    ProgramPickerDialog(std::vector<std::u16string> programs, std::u16string programText);

    // The list, sorted.
    const std::vector<std::u16string>& programs() const { return programs_; }

    std::u16string programText;

  private:
    std::vector<std::u16string> programs_;
};

}  // namespace dorimo
