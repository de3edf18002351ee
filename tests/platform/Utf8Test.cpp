/*
 * Checks conversion between UTF-16 and UTF-8 in both directions, including how malformed input is
 * replaced.
 */
#include "platform/Utf8.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace dorimo
