/*
 * Sorts its own copy of the list by UTF-16 code unit, so "Zoo" comes before "apple".
 */
#include "dialogs/ProgramPickerDialog.h"

#include <algorithm>
#include <utility>

namespace dorimo {

ProgramPickerDialog::ProgramPickerDialog(std::vector<std::u16string> programs,
                                         std::u16string programText)
    : programText(std::move(programText)), programs_(std::move(programs)) {
    std::sort(programs_.begin(), programs_.end());
}

}  // namespace dorimo
