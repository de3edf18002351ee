/*
 * Converts text to ISO-2022-JP in two steps: ToJisConverter goes from wide text to CP932, and
 * ShiftJisToJis walks those bytes and switches between an ASCII and a two-byte state. Escape
 * sequences are written when the state changes, and the output ends in ASCII, so converted pieces
 * can be joined. Half-width katakana are looked up by FullWidthKana, which may use up a second
 * byte for a voicing mark.
 */
#include "mail/ToJisConverter.h"

#include <array>
#include <cstdint>

#include "platform/CodePage.h"

namespace dorimo {
namespace {

constexpr std::string_view kToKanji = "\x1b$B";
constexpr std::string_view kToAscii = "\x1b(B";

constexpr std::uint8_t kFirstHalfWidthKana = 0xA1;
constexpr std::uint8_t kLastHalfWidthKana = 0xDD;
constexpr std::uint8_t kVoicedMark = 0xDE;
constexpr std::uint8_t kSemiVoicedMark = 0xDF;

// The CP932 code of the full-width form of each half-width katakana 0xA1..0xDD.
constexpr std::array<std::uint16_t, 61> kFullWidthKana = {
    0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340, 0x8342, 0x8344, 0x8346, 0x8348,
    0x8383, 0x8385, 0x8387, 0x8362, 0x815B, 0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A,
    0x834C, 0x834E, 0x8350, 0x8352, 0x8354, 0x8356, 0x8358, 0x835A, 0x835C, 0x835E, 0x8360,
    0x8363, 0x8365, 0x8367, 0x8369, 0x836A, 0x836B, 0x836C, 0x836D, 0x836E, 0x8371, 0x8374,
    0x8377, 0x837A, 0x837D, 0x837E, 0x8380, 0x8381, 0x8382, 0x8384, 0x8386, 0x8388, 0x8389,
    0x838A, 0x838B, 0x838C, 0x838D, 0x838F, 0x8393,
};
// A mark that follows no kana it can change stands on its own, as the full-width mark.
constexpr std::uint16_t kFullWidthVoicedMark = 0x814A;
constexpr std::uint16_t kFullWidthSemiVoicedMark = 0x814B;
// U is apart from the other voiced kana: its voiced form does not follow it in the code table, so
// it has a code of its own.
constexpr std::uint8_t kHalfWidthU = 0xB3;
constexpr std::uint16_t kFullWidthVu = 0x8394;

bool IsLeadByte(std::uint8_t c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}
bool IsHalfWidthKana(std::uint8_t c) {
    return c >= kFirstHalfWidthKana && c <= kLastHalfWidthKana;
}
// Ka to to, and ha to ho: their voiced forms follow them in the code table.
bool TakesVoicedMark(std::uint8_t kana) {
    return (kana >= 0xB6 && kana <= 0xC4) || (kana >= 0xCA && kana <= 0xCE);
}
bool TakesSemiVoicedMark(std::uint8_t kana) {
    return kana >= 0xCA && kana <= 0xCE;
}

// The standard Shift_JIS to JIS X 0208 arithmetic.
void AppendJis(std::string& out, std::uint8_t c1, std::uint8_t c2) {
    // A lead byte covers two rows, and a second byte from 0x9F up means the second of them. For
    // 0x8341 the row is 2 * 0x83 - 0xE1 = 0x25 and the cell 0x41 - 0x1F = 0x22.
    int row = c1 <= 0x9F ? 2 * c1 - 0xE1 : 2 * c1 - 0x161;
    if (c2 >= 0x9F) ++row;
    // Shift_JIS leaves out 0x7F as a second byte, so one more is subtracted beyond it: 0x7E gives
    // 0x5F and 0x80 gives 0x60.
    const int cell = c2 < 0x7F ? c2 - 0x1F : c2 < 0x9F ? c2 - 0x20 : c2 - 0x7E;
    out.push_back(static_cast<char>(row & 0xFF));
    out.push_back(static_cast<char>(cell & 0xFF));
}
void AppendJis(std::string& out, std::uint16_t shiftJis) {
    AppendJis(out, static_cast<std::uint8_t>(shiftJis >> 8),
              static_cast<std::uint8_t>(shiftJis & 0xFF));
}

// The full-width code of the half-width kana at `at`, joined with a following mark it takes;
// moves `at` past what it used.
std::uint16_t FullWidthKana(std::string_view bytes, std::size_t& at) {
    // Needs a byte from 0xA1 to 0xDD, or the index leaves the table. 0xB6 0xDE gives 0x834A + 1 =
    // 0x834B and moves `at` by two; 0xB6 alone gives 0x834A and moves it by one.
    const auto kana = static_cast<std::uint8_t>(bytes[at++]);
    std::uint16_t code = kFullWidthKana[kana - kFirstHalfWidthKana];
    if (at >= bytes.size()) return code;
    const auto mark = static_cast<std::uint8_t>(bytes[at]);
    if (mark == kVoicedMark && kana == kHalfWidthU) {
        ++at;
        return kFullWidthVu;
    }
    if (mark == kVoicedMark && TakesVoicedMark(kana)) {
        ++at;
        return code + 1;
    }
    if (mark == kSemiVoicedMark && TakesSemiVoicedMark(kana)) {
        ++at;
        return code + 2;
    }
    return code;
}

}  // namespace

std::string ShiftJisToJis(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 4 + kToAscii.size());
    bool kanji = false;
    auto enterKanji = [&] {
        if (!kanji) out += kToKanji;
        kanji = true;
    };
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto c = static_cast<std::uint8_t>(bytes[at]);
        if (IsLeadByte(c) && at + 1 < bytes.size()) {
            enterKanji();
            AppendJis(out, c, static_cast<std::uint8_t>(bytes[at + 1]));
            at += 2;
        } else if (IsHalfWidthKana(c)) {
            enterKanji();
            AppendJis(out, FullWidthKana(bytes, at));
        } else if (c == kVoicedMark || c == kSemiVoicedMark) {
            enterKanji();
            AppendJis(out, c == kVoicedMark ? kFullWidthVoicedMark : kFullWidthSemiVoicedMark);
            ++at;
        } else {
            // Line ends come through here too, so a line is back in ASCII before it closes.
            if (kanji) out += kToAscii;
            kanji = false;
            out.push_back(static_cast<char>(c));
            ++at;
        }
    }
    if (kanji) out += kToAscii;
    return out;
}

std::string ToJisConverter(std::u16string_view text) {
    return ShiftJisToJis(WideToMultiByte(text));
}

}  // namespace dorimo
