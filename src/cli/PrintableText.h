#pragma once

#include <string>
#include <string_view>

namespace dorimo::cli {

// Stored text as UTF-8 for a terminal: control characters (a mail body's line breaks, or escape
// sequences in a damaged file) are shown as <LF>, <CR>, <TAB> or <U+XXXX> instead of acting, and
// the bytes of a name that are not UTF-8 as \xFF (ShownName).
std::string PrintableText(std::u16string_view text);

}  // namespace dorimo::cli
