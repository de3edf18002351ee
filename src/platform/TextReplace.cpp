/*
 * Substitutes text in place by repeated searching, which ends even where the replacement contains
 * the code.
 */
#include "platform/TextReplace.h"

namespace dorimo {

void ReplaceEach(std::u16string& text, std::u16string_view code, std::u16string_view by) {
    // An empty code would be found at every position and the loop would never end.
    if (code.empty()) return;
    for (std::size_t at = text.find(code); at != std::u16string::npos;
         at = text.find(code, at + by.size())) {
        text.replace(at, code.size(), by);
    }
}

}  // namespace dorimo
