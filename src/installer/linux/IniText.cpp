/*
 * Turns the bytes of an ini file into UTF-8 text. ReadIniText gathers the whole file and passes it
 * to DecodeIniText, which tries IsUtf8 first and Cp932ToUtf8 only when that fails. Bytes that fit
 * neither encoding come back unchanged, so a caller can still receive text that is not UTF-8.
 */
#include "installer/linux/IniText.h"

#include <iconv.h>

#include <unistd.h>

#include <cerrno>

#include "platform/Files.h"

namespace carrow {

std::optional<std::string> ReadIniText(const std::filesystem::path& file) {
    // Regular files only: a FIFO in its place would keep the installer waiting.
    const int fd = dorimo::OpenHostFileForReading(file);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        // A read interrupted by a signal has delivered nothing and is simply repeated.
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        bytes.append(buffer, std::size_t(got));
    }
    close(fd);
    return DecodeIniText(std::move(bytes));
}

std::string DecodeIniText(std::string bytes) {
    if (IsUtf8(bytes)) return bytes;
    return Cp932ToUtf8(bytes).value_or(bytes);
}

bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length of the sequence, and 0 marks a byte that cannot start
        // one: 0x80 to 0xBF are continuation bytes, 0xC0 and 0xC1 would only encode ASCII in two
        // bytes, and 0xF5 upwards lies beyond Unicode.
        const std::size_t length = lead < 0x80   ? 1
                                   : lead < 0xC2 ? 0
                                   : lead < 0xE0 ? 2
                                   : lead < 0xF0 ? 3
                                   : lead < 0xF5 ? 4
                                                 : 0;
        // The second test catches a sequence cut off by the end of the text before the loop below
        // reads past it.
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

std::optional<std::string> Cp932ToUtf8(std::string_view text) {
    const iconv_t converter = iconv_open("UTF-8", "CP932");
    if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    // A CP932 character of one or two bytes becomes at most three UTF-8 bytes.
    std::string out(text.size() * 3, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* outPosition = out.data();
    std::size_t outLeft = out.size();
    const bool converted =
        iconv(converter, &in, &inLeft, &outPosition, &outLeft) != static_cast<std::size_t>(-1);
    iconv_close(converter);
    if (!converted) return std::nullopt;
    // outLeft is the unused space: the two bytes 82 A0 get six bytes of room, the result takes
    // three, three are left, and the string shrinks to three.
    out.resize(out.size() - outLeft);
    return out;
}

}  // namespace carrow
