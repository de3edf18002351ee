#pragma once

#include <string>
#include <string_view>

namespace dorimo {

// The handheld's ANSI code page, CP932 (Shift_JIS with the Microsoft extensions). GIF comments,
// password keys and mail texts are exchanged in it. A character that the other side cannot
// represent becomes the code page's default character ('?' or U+30FB), never an error.
std::string WideToMultiByte(std::u16string_view text);
std::u16string MultiByteToWide(std::string_view bytes);

}  // namespace dorimo
