#pragma once

#include <string>
#include <string_view>

namespace dorimo::cli {

// Stored text as UTF-8 for a terminal: control characters (a mail body's line breaks, or escape
// sequences in a damaged file) are shown as <LF>, <CR>, <TAB> or <U+XXXX> instead of acting.
std::string PrintableText(std::u16string_view text);

}  // namespace dorimo::cli
