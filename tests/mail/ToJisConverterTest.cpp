/*
 * Checks the conversion to ISO-2022-JP in two ways: chosen texts against bytes written out by
 * hand, covering mode switches, half-width kana and voiced marks, and then the two-byte characters
 * of CP932 one by one against the system's iconv.
 */
#include <iconv.h>

#include <string>

#include <gtest/gtest.h>

#include "mail/ToJisConverter.h"
#include "platform/CodePage.h"

namespace dorimo {
namespace {

struct JisCase {
    const char* name;
    std::u16string text;
    std::string jis;
};

class ToJis : public ::testing::TestWithParam<JisCase> {};

TEST_P(ToJis, GivesTheseBytes) {
    EXPECT_EQ(ToJisConverter(GetParam().text), GetParam().jis);
}

// ESC $ B enters two-byte mode, ESC ( B returns to ASCII before any single byte and at the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToJis,
    ::testing::Values(JisCase{"Ascii", u"user@example.jp", "user@example.jp"},
                      JisCase{"Empty", u"", ""},
                      JisCase{"TwoKanjiThenLineEnd", u"To: 山田\r\n", "To: \x1b$B;3ED\x1b(B\r\n"},
                      JisCase{"KanjiBetweenAscii", u"a日b", "a\x1b$BF|\x1b(Bb"},
                      JisCase{"KaWithVoicedMarkIsGa", u"\uFF76\uFF9E", "\x1b$B%,\x1b(B"},
                      JisCase{"HaWithSemiVoicedMarkIsPa", u"\uFF8A\uFF9F", "\x1b$B%Q\x1b(B"},
                      JisCase{"HalfWidthClosingCornerBracket", u"\uFF63", "\x1b$B!W\x1b(B"},
                      JisCase{"HalfWidthKanaStayInOneRun", u"\uFF71\uFF72x", "\x1b$B%\"%$\x1b(Bx"},
                      JisCase{"UWithVoicedMarkIsVu", u"\uFF73\uFF9E", "\x1b$B%t\x1b(B"},
                      JisCase{"MarkAfterAKanaThatTakesNoneStandsAlone", u"\uFF71\uFF9E",
                              "\x1b$B%\"!+\x1b(B"},
                      JisCase{"LoneSemiVoicedMark", u"\uFF9F", "\x1b$B!,\x1b(B"},
                      JisCase{"UnrepresentableIsTheDefaultCharacter", u"\U0001F600", "?"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every CP932 two-byte character that ISO-2022-JP has comes out as iconv writes it.
TEST(ToJisAgainstIconv, EveryJisX0208CharacterMatches) {
    iconv_t cd = iconv_open("ISO-2022-JP", "UTF-16LE");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    int compared = 0;
    // Rows 13 (0x87) and 89 to 92 (0xED, 0xEE) are the vendors' additions, outside JIS X 0208.
    for (int lead = 0x81; lead <= 0xEA; ++lead) {
        // Bytes 0xA0 to 0xDF do not start a two-byte character in CP932; the half-width kana lie
        // there.
        if ((lead > 0x9F && lead < 0xE0) || lead == 0x87) continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F) continue;
            const std::string sjis{static_cast<char>(lead), static_cast<char>(trail)};
            std::u16string wide = MultiByteToWide(sjis);
            // Skips pairs that do not decode to a single UTF-16 unit. U+30FB is accepted only from
            // 0x81 0x45, its own code; from another pair it is the substitute for an unassigned
            // one.
            if (wide.size() != 1 || (wide == u"\u30FB" && sjis != "\x81\x45")) continue;
            char out[16];
            char* in = reinterpret_cast<char*>(wide.data());
            std::size_t inLeft = 2;
            char* at = out;
            std::size_t outLeft = sizeof out;
            // Back to the initial state, so the output starts with its own escape sequence
            // whatever the previous character left behind.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &in, &inLeft, &at, &outLeft) == static_cast<std::size_t>(-1)) continue;
            // Flushes the closing return to ASCII, which iconv does not write until it is asked to
            // finish.
            iconv(cd, nullptr, nullptr, &at, &outLeft);
            const std::string reference(out, at);
            // A two-byte character takes 3 bytes of escape, 2 of code and 3 of escape back, 8 in
            // all.
            if (reference.size() != 8) continue;  // a character iconv writes another way
            EXPECT_EQ(ShiftJisToJis(sjis), reference) << std::hex << lead << " " << trail;
            ++compared;
        }
    }
    iconv_close(cd);
    // Keeps the test from passing with hardly anything compared, since the loop skips in several
    // places.
    EXPECT_GT(compared, 6800);
}

}  // namespace
}  // namespace dorimo
