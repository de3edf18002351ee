#pragma once

#include <string_view>

namespace dorimo {

// File names on the handheld compare without regard to case.
char16_t FoldCase(char16_t c);
bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b);

// Matches a file name against a pattern with '*' (any run, also empty) and '?' (any one
// character), case-insensitively. "*.*" matches every name, with or without a dot.
bool MatchesWildcard(std::u16string_view name, std::u16string_view pattern);

}  // namespace dorimo
