/*
 * Prepares message text for SMTP: line ends become CR LF first, then leading periods are doubled.
 */
#include "mail/MailText.h"

namespace dorimo {

std::u16string NormaliseLineEnds(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char16_t c = text[at];
        if (c == u'\r' || c == u'\n') {
            out += u"\r\n";
            // Skips the LF of a pair, so CR LF gives one line end while LF CR gives two.
            if (c == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n') ++at;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::u16string DotStuffed(std::u16string_view text) {
    const std::u16string lines = NormaliseLineEnds(text);
    std::u16string out;
    out.reserve(lines.size() + 8);
    // The first line counts too: ".a" becomes "..a", but "a.b" stays.
    bool lineStart = true;
    for (const char16_t c : lines) {
        if (lineStart && c == u'.') out.push_back(u'.');
        out.push_back(c);
        lineStart = c == u'\n';
    }
    return out;
}

}  // namespace dorimo
