/*
 * Makes stored text fit for a terminal: ShownName's output is walked unit by unit, and the units
 * IsControl picks out are replaced by ControlName's visible form before the result becomes UTF-8.
 */
#include "cli/PrintableText.h"

#include <cstdio>

#include "platform/Utf8.h"

namespace dorimo::cli {
namespace {

// Besides the range below 0x20 this takes in DEL and the C1 controls.
bool IsControl(char16_t unit) {
    return unit < 0x20 || (unit >= 0x7F && unit <= 0x9F);
}

std::u16string ControlName(char16_t unit) {
    switch (unit) {
        case u'\n':
            return u"<LF>";
        case u'\r':
            return u"<CR>";
        case u'\t':
            return u"<TAB>";
        default: {
            char name[16];
            // 0x1B becomes <U+001B>, 8 characters and a terminator.
            std::snprintf(name, sizeof name, "<U+%04X>", static_cast<unsigned>(unit));
            return std::u16string(name, name + std::char_traits<char>::length(name));
        }
    }
}

}  // namespace

std::string PrintableText(std::u16string_view text) {
    std::u16string shown;
    shown.reserve(text.size());
    for (char16_t unit : ShownName(text)) {
        if (IsControl(unit)) {
            shown += ControlName(unit);
        } else {
            shown += unit;
        }
    }
    return ToUtf8(shown);
}

}  // namespace dorimo::cli
