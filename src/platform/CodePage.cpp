/*
 * Converts text between UTF-16 and CP932 through iconv, one function per direction. Each hands its
 * input as raw bytes to its thread's own Converter, whose Run drives iconv and patches over
 * rejected sequences. The directions differ in the replacement they write and in how far they
 * skip. When no descriptor could be opened, the result is default characters only.
 */
#include "platform/CodePage.h"

#include <iconv.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

namespace dorimo {
namespace {

// Naming the byte order keeps iconv from adding or expecting a byte order mark.
constexpr const char* kWideCode =
    std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
constexpr const char* kCodePage = "CP932";
// What the handheld puts in place of a character the other side lacks.
constexpr char kDefaultChar = '?';
constexpr char16_t kDefaultWideChar = u'\u30FB';

// One conversion descriptor per thread and direction, opened on first use.
class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (IsOpen()) iconv_close(cd_);
    }
    // A copy would close the same descriptor twice.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool IsOpen() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts all of `input`; at a sequence iconv rejects, writes `replacement` and skips
    // `skip(at, left)` input bytes.
    template <class Skip>
    std::string Run(std::string_view input, std::string_view replacement, Skip skip) {
        // One CP932 byte can become a two-byte unit, so twice the input usually suffices; the 8
        // keeps the size above zero for doubling.
        std::string out(input.size() * 2 + 8, '\0');
        char* in = const_cast<char*>(input.data());
        std::size_t inLeft = input.size();
        std::size_t written = 0;
        // The descriptor is reused, so state left by an earlier call is cleared first.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        while (inLeft > 0) {
            // Taken afresh each round, since a resize may move the buffer.
            char* at = out.data() + written;
            std::size_t outLeft = out.size() - written;
            const std::size_t result = iconv(cd_, &in, &inLeft, &at, &outLeft);
            written = out.size() - outLeft;
            if (result != static_cast<std::size_t>(-1)) break;
            // iconv has already advanced past what it converted, so the next round resumes there.
            if (errno == E2BIG) {
                out.resize(out.size() * 2);
                continue;
            }
            if (out.size() - written < replacement.size()) out.resize(out.size() * 2);
            std::memcpy(out.data() + written, replacement.data(), replacement.size());
            written += replacement.size();
            // `skip` must return at least 1, or the loop would not end.
            const std::size_t skipped = std::min(inLeft, skip(in, inLeft));
            in += skipped;
            inLeft -= skipped;
        }
        out.resize(written);
        return out;
    }

  private:
    iconv_t cd_;
};

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

}  // namespace

std::string WideToMultiByte(std::u16string_view text) {
    thread_local Converter converter(kCodePage, kWideCode);
    if (!converter.IsOpen()) return std::string(text.size(), kDefaultChar);
    const std::string_view bytes(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    // A surrogate pair is one character and gets one default character.
    return converter.Run(
        bytes, std::string_view(&kDefaultChar, 1),
        [](const char* at, std::size_t left) -> std::size_t {
            char16_t units[2] = {};
            // Copies whole units only; with 2 bytes left, units[1] stays 0 and 2 is returned.
            std::memcpy(units, at, std::min<std::size_t>(left, 4) & ~1u);
            return left >= 4 && IsHighSurrogate(units[0]) && IsLowSurrogate(units[1]) ? 4 : 2;
        });
}

std::u16string MultiByteToWide(std::string_view bytes) {
    thread_local Converter converter(kWideCode, kCodePage);
    if (!converter.IsOpen()) return std::u16string(bytes.size(), kDefaultWideChar);
    const std::string_view replacement(reinterpret_cast<const char*>(&kDefaultWideChar), 2);
    // Skipping one byte lets the byte after a rejected lead byte be tried on its own.
    const std::string wide = converter.Run(
        bytes, replacement, [](const char*, std::size_t) -> std::size_t { return 1; });
    std::u16string out(wide.size() / 2, u'\0');
    std::memcpy(out.data(), wide.data(), out.size() * 2);
    return out;
}

}  // namespace dorimo
