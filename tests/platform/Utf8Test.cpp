#include "platform/Utf8.h"

#include <gtest/gtest.h>

#include <vector>

namespace dorimo {
namespace {

TEST(Utf8Test, RoundTripsEveryPlane) {
    // These take one, two, three and four bytes; the last is a surrogate pair in UTF-16.
    const std::u16string text = u"a\u00E9\u3042\U0001F600";
    EXPECT_EQ(ToUtf8(text), "a\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80");
    EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
}

TEST(Utf8Test, InvalidInputBecomesReplacementCharacters) {
    EXPECT_EQ(FromUtf8("a\xFF"
                       "b"),
              u"a\uFFFDb");
    EXPECT_EQ(FromUtf8("\xC0\xAF"), u"\uFFFD\uFFFD");            // overlong '/'
    EXPECT_EQ(FromUtf8("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");  // an encoded surrogate
    EXPECT_EQ(FromUtf8("\xE3\x81"), u"\uFFFD\uFFFD");            // cut short
    // A lone low surrogate becomes U+FFFD, and the x after it survives.
    EXPECT_EQ(ToUtf8(std::u16string{char16_t{0xDC00}, u'x'}), "\xEF\xBF\xBDx");
}

// Every host name comes back as exactly its bytes; the wide forms of different names differ.
TEST(HostNameTest, EveryNameRoundTripsAndStaysApart) {
    const std::string names[] = {
        "plain.gif",        "x\xFF.gif", "x\xEF\xBF\xBD.gif",  // an escape, a real U+FFFD
        "\xC3\xA9t\xE9",                                       // UTF-8 beside Latin-1
        "\xE3\x81",                                            // cut short
        "\xED\xA0\x80",                                        // an encoded surrogate
        "\xC0\xAF",                                            // overlong '/'
        "\xF0\x90\x82\x80",  // U+10080, whose low surrogate lies among the escapes
        "\xF0\x9D\xB2\x80",  // U+1DC80, whose lower 16 bits read as an escape
        "\x80\xBF\xFE",
    };
    std::vector<std::u16string> wide;
    for (const std::string& name : names) {
        wide.push_back(FromHostName(name));
        EXPECT_EQ(ToHostName(wide.back()), name) << name;
    }
    for (std::size_t i = 0; i < wide.size(); ++i) {
        for (std::size_t j = i + 1; j < wide.size(); ++j) EXPECT_NE(wide[i], wide[j]);
    }
    EXPECT_EQ(FromHostName("x\xFF.gif"), (std::u16string{u'x', 0xDCFF, u'.', u'g', u'i', u'f'}));
    EXPECT_EQ(FromHostName("\xC3\xA9"), u"\u00E9");
}

TEST(HostNameTest, NamesThatStandForNoHostNameAreRefused) {
    EXPECT_EQ(ToHostName(std::u16string{u'a', 0xD800}), std::nullopt);  // a lone high surrogate
    EXPECT_EQ(ToHostName(std::u16string{0xDC41}), std::nullopt);        // below the escaped bytes
    // Escapes of the bytes of "é" would read back as "é": another name's wide form.
    EXPECT_EQ(ToHostName(std::u16string{0xDCC3, 0xDCA9}), std::nullopt);
    EXPECT_EQ(ToHostName(u"a\u00E9\U0001F600"), "a\xC3\xA9\xF0\x9F\x98\x80");
}

TEST(HostNameTest, EscapesAreShownAsTheirBytes) {
    EXPECT_EQ(ShownName(FromHostName("x\xFF\x80.gif")), u"x\\xFF\\x80.gif");
    EXPECT_EQ(ShownName(std::u16string{u'a', 0xD800}), u"a\\uD800");
    EXPECT_EQ(ShownName(u"\u3042\U0001F600.jpg"), u"\u3042\U0001F600.jpg");
    EXPECT_EQ(ShownName(u"\U0001DC80"), u"\U0001DC80");
}

}  // namespace
}  // namespace dorimo
