#include "settings/FixedText.h"

namespace dorimo {

bool AssignFixedText(std::span<char16_t> field, std::u16string_view text) {
    const bool whole = text.size() < field.size();
    if (!whole) {
        text = text.substr(0, field.size() - 1);
        // Never split a surrogate pair at the cut.
        if (!text.empty() && (text.back() & 0xFC00) == 0xD800) text.remove_suffix(1);
    }
    std::fill(std::copy(text.begin(), text.end(), field.begin()), field.end(), u'\0');
    return whole;
}

}  // namespace dorimo
