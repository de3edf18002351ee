/*
 * Converts between UTF-16 and UTF-8 in two ways. ToUtf8 and FromUtf8 put U+FFFD in place of
 * whatever is invalid, so they lose it; FromHostName and ToHostName keep undecodable bytes as lone
 * low surrogates, so that a host name survives the round trip. ShownName makes such a name
 * readable for display. All of them walk the text with CodePointAt or DecodeUtf8, which advance
 * the caller's index.
 */
#include "platform/Utf8.h"

#include <cstdio>

namespace dorimo {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char32_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// The code point at `i`, a surrogate pair as one (`i` then moves to its low half); a unit that
// is not half of a pair as it is.
char32_t CodePointAt(std::u16string_view text, std::size_t& i) {
    const char32_t c = text[i];
    if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        return 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    }
    return c;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+3042 becomes E3 81 82: the top four bits, then six and six.
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void AppendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        // The reverse of CodePointAt: 0x1F600 leaves 0xF600, whose upper ten bits (0x3D) give D83D
        // and lower ten (0x200) DE00.
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 | c >> 10);
        out += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
    }
}

// Decodes one UTF-8 sequence at `at`, rejecting overlong forms, surrogates and values past
// U+10FFFF; nothing for anything invalid, and `at` then moves past its first byte only.
std::optional<char32_t> DecodeUtf8(std::string_view bytes, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    int length = 0;
    char32_t c = 0;
    // The least value that needs this length. C0 80 decodes to 0, below 0x80, and is rejected as
    // overlong.
    char32_t smallest = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, c = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, c = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, c = lead & 0x07, smallest = 0x10000;
    } else {
        ++at;
        return std::nullopt;
    }
    if (bytes.size() - at < static_cast<std::size_t>(length)) {
        ++at;
        return std::nullopt;
    }
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[at + i]);
        if ((next & 0xC0) != 0x80) {
            // Skipping only the lead lets the byte that broke the sequence be read on its own: in
            // E3 41 42 the "AB" survives.
            ++at;
            return std::nullopt;
        }
        c = c << 6 | (next & 0x3F);
    }
    if (c < smallest || c > 0x10FFFF || IsHighSurrogate(c) || IsLowSurrogate(c)) {
        ++at;
        return std::nullopt;
    }
    at += length;
    return c;
}

// The undecodable bytes of a host name (always 0x80 or above) as lone low surrogates.
constexpr char16_t kEscapeBase = 0xDC00;
// Starts at DC80 because bytes below 0x80 always decode and are never escaped.
bool IsEscapedByte(char32_t unit) {
    return unit >= 0xDC80 && unit <= 0xDCFF;
}

}  // namespace

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = CodePointAt(text, i);
        AppendUtf8(out, IsHighSurrogate(c) || IsLowSurrogate(c) ? kReplacement : c);
    }
    return out;
}

std::u16string FromUtf8(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        AppendUtf16(out, DecodeUtf8(bytes, at).value_or(kReplacement));
    }
    return out;
}

std::u16string FromHostName(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t start = at;
        const std::optional<char32_t> c = DecodeUtf8(bytes, at);
        if (c) {
            AppendUtf16(out, *c);
        } else {
            // One unit for each bad byte: FF becomes DCFF.
            out += static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(bytes[start]));
        }
    }
    return out;
}

// The inverse of FromHostName, or nothing when no host name reads as `name`. DCC3 DCA9 gives the
// bytes C3 A9, which read back as the single unit U+00E9, so it is refused.
std::optional<std::string> ToHostName(std::u16string_view name) {
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char32_t c = CodePointAt(name, i);
        if (IsEscapedByte(c)) {
            out += static_cast<char>(c - kEscapeBase);
            continue;
        }
        // Lone surrogates outside DC80 to DCFF stand for no byte.
        if (IsHighSurrogate(c) || IsLowSurrogate(c)) return std::nullopt;
        AppendUtf8(out, c);
    }
    // Escaped bytes that together make UTF-8 would read back as other text: that name is not
    // the wide form of any host name.
    if (FromHostName(out) != name) return std::nullopt;
    return out;
}

std::u16string ShownName(std::u16string_view name) {
    std::u16string shown;
    shown.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        const std::size_t start = i;
        const char32_t c = CodePointAt(name, i);
        if (!IsHighSurrogate(c) && !IsLowSurrogate(c)) {
            // One unit, or two when CodePointAt moved `i` on to a pair's low half.
            shown += name.substr(start, i + 1 - start);
            continue;
        }
        char escape[8];
        if (IsEscapedByte(c)) {
            std::snprintf(escape, sizeof escape, "\\x%02X", unsigned(c - kEscapeBase));
        } else {
            std::snprintf(escape, sizeof escape, "\\u%04X", unsigned(c));
        }
        for (const char* at = escape; *at != '\0'; ++at) shown += static_cast<char16_t>(*at);
    }
    return shown;
}

}  // namespace dorimo
