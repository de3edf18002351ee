#include "platform/NameMatch.h"

#include <locale.h>
#include <cwctype>

namespace dorimo {
namespace {

// The C.UTF-8 locale carries the full Unicode case table, whatever the process locale is.
locale_t CaseLocale() {
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    return locale;
}

}  // namespace

char16_t FoldCase(char16_t c) {
    if (c < 0x80) return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 0x20) : c;
    if (c >= 0xD800 && c <= 0xDFFF) return c;
    const locale_t locale = CaseLocale();
    if (locale == nullptr) return c;
    const auto upper = towupper_l(static_cast<wint_t>(c), locale);
    // A mapping that leaves the basic plane (none does today) keeps the character as it is.
    return upper <= 0xFFFF ? static_cast<char16_t>(upper) : c;
}

bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i])) return false;
    }
    return true;
}

bool MatchesWildcard(std::u16string_view name, std::u16string_view pattern) {
    if (pattern == u"*.*") return true;
    // Greedy matching with one backtrack point: the last '*' seen absorbs one more character
    // whenever the rest fails, which is linear in practice and never recursive.
    std::size_t n = 0, p = 0;
    std::size_t starAt = std::u16string_view::npos, resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starAt = p++;
            resumeAt = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == u'?' || FoldCase(pattern[p]) == FoldCase(name[n]))) {
            ++p, ++n;
        } else if (starAt != std::u16string_view::npos) {
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*') ++p;
    return p == pattern.size();
}

}  // namespace dorimo
