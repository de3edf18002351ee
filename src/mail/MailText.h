#pragma once

#include <string>
#include <string_view>

namespace dorimo {

// Whether a header value, an address or a login holds CR, LF or NUL: such a text could end its
// line or command early and smuggle in another, so the mail refuses it before anything is sent.
template <class Char>
bool HasLineBreakOrNul(std::basic_string_view<Char> text) {
    constexpr Char kBreaks[] = {Char('\r'), Char('\n'), Char('\0')};
    return text.find_first_of(kBreaks, 0, 3) != text.npos;
}
inline bool HasLineBreakOrNul(std::u16string_view text) {
    return HasLineBreakOrNul<char16_t>(text);
}
inline bool HasLineBreakOrNul(std::string_view text) {
    return HasLineBreakOrNul<char>(text);
}

// Every line end (CR LF, a lone CR, a lone LF) as CR LF.
std::u16string NormaliseLineEnds(std::u16string_view text);

// The text with line ends normalised and a period added before every line that begins with one,
// so that no line of it ends the DATA of an SMTP session.
std::u16string DotStuffed(std::u16string_view text);

}  // namespace dorimo
