// Any text becomes ISO-2022-JP of whole characters that returns to ASCII at its end.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "mail/ToJisConverter.h"

using namespace dorimo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string jis = ShiftJisToJis(bytes);
    ToJisConverter(std::u16string_view(reinterpret_cast<const char16_t*>(data), size / 2));
    // An escape in the input is ASCII and copied as it is: its mode switches are the input's.
    if (bytes.find('\x1b') != std::string_view::npos) return 0;
    bool kanji = false;
    for (std::size_t at = 0; at < jis.size();) {
        if (jis.compare(at, 3, "\x1b$B") == 0) {
            kanji = true;
            at += 3;
        } else if (jis.compare(at, 3, "\x1b(B") == 0) {
            kanji = false;
            at += 3;
        } else {
            at += kanji ? 2 : 1;
        }
        if (at > jis.size()) std::abort();  // a two-byte character cut in half
    }
    if (kanji) std::abort();  // the text must end in ASCII mode
    return 0;
}
