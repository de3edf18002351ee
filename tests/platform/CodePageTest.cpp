/*
 * Pins the conversion between UTF-16 and code page 932 bytes, with one table for encoding and one
 * for decoding. The tables are not mirror images, because different characters can encode to the
 * same bytes, which decode to just one of them. Input that has no counterpart gives a replacement
 * character, a question mark when encoding and U+30FB when decoding.
 */
#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace dorimo {
namespace {

// Serves both directions: encoding reads wide and expects bytes, decoding the reverse.
struct WideCase {
    const char* name;
    std::u16string wide;
    std::string bytes;
};

class WideToMultiByteTest : public testing::TestWithParam<WideCase> {};

TEST_P(WideToMultiByteTest, Encodes) {
    EXPECT_EQ(WideToMultiByte(GetParam().wide), GetParam().bytes);
}

// A surrogate pair is one character and gives one question mark; a lone surrogate also gives one,
// and the b after it survives.
INSTANTIATE_TEST_SUITE_P(
    Cp932, WideToMultiByteTest,
    testing::Values(WideCase{"Empty", u"", ""}, WideCase{"Ascii", u"dori 06:05", "dori 06:05"},
                    WideCase{"Hiragana", u"あ", "\x82\xA0"},
                    WideCase{"HalfWidthKatakana", u"ｱ", "\xB1"},
                    WideCase{"NecRow13CircledOne", u"①", "\x87\x40"},
                    WideCase{"WaveDash", u"\u301C", "\x81\x60"},
                    WideCase{"FullWidthTilde", u"\uFF5E", "\x81\x60"},
                    WideCase{"YenSign", u"¥", "\x5C"}, WideCase{"MinusSign", u"\u2212", "\x81\x7C"},
                    WideCase{"Unrepresentable", u"a한b", "a?b"},
                    WideCase{"SurrogatePairIsOneCharacter", u"x\U0001F600y", "x?y"},
                    WideCase{"LoneSurrogate", std::u16string{u'a', char16_t{0xD800}, u'b'}, "a?b"},
                    WideCase{"LoneSurrogateAtEnd", std::u16string{u'a', char16_t{0xDBFF}}, "a?"}),
    [](const auto& info) { return std::string(info.param.name); });

class MultiByteToWideTest : public testing::TestWithParam<WideCase> {};

TEST_P(MultiByteToWideTest, Decodes) {
    EXPECT_EQ(MultiByteToWide(GetParam().bytes), GetParam().wide);
}

// The literal for byte 80 is split because a hex escape would swallow the b that follows. The
// explicit length 3 carries the text past its NUL, where a plain literal conversion would stop.
// After 81 20 the space is kept, so a bad trail byte is not consumed.
INSTANTIATE_TEST_SUITE_P(
    Cp932, MultiByteToWideTest,
    testing::Values(WideCase{"Empty", u"", ""}, WideCase{"Hiragana", u"あ", "\x82\xA0"},
                    WideCase{"NecRow13CircledOne", u"①", "\x87\x40"},
                    WideCase{"WaveDashReadsAsFullWidthTilde", u"\uFF5E", "\x81\x60"},
                    WideCase{"BackslashStaysBackslash", u"\\", "\x5C"},
                    WideCase{"IllegalByte80", u"a\u30FBb",
                             "a\x80"
                             "b"},
                    WideCase{"IllegalByteA0", u"\u30FB", "\xA0"},
                    WideCase{"LeadByteAtEnd", u"a\u30FB", "a\x81"},
                    WideCase{"LeadByteWithBadTrail", u"\u30FB ", "\x81\x20"},
                    WideCase{"EmbeddedNul", std::u16string(u"a\0b", 3), std::string("a\0b", 3)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dorimo
