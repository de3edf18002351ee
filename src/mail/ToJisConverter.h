#pragma once

#include <string>
#include <string_view>

namespace dorimo {

// Wide text as ISO-2022-JP bytes, the way every mail line and command argument is written:
// through the handheld's code page (CP932), two-byte characters as JIS X 0208 between ESC $ B
// and ESC ( B, half-width katakana as their full-width forms. Never fails: characters the code
// page lacks become its default character.
std::string ToJisConverter(std::u16string_view text);

// The same from CP932 bytes.
std::string ShiftJisToJis(std::string_view shiftJis);

}  // namespace dorimo
