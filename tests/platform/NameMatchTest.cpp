/*
 * Checks the matching of file names against wildcard patterns, and plain comparison without regard
 * to case. A star stands for any run of characters, even an empty one, and a question mark for
 * exactly one.
 */
#include "platform/NameMatch.h"

#include <gtest/gtest.h>

namespace dorimo {
namespace {

struct MatchCase {
    std::u16string_view name;
    std::u16string_view pattern;
    bool matches;
};

class WildcardTest : public testing::TestWithParam<MatchCase> {};

TEST_P(WildcardTest, Matches) {
    EXPECT_EQ(MatchesWildcard(GetParam().name, GetParam().pattern), GetParam().matches);
}

// A name without a dot still fits *.*, as on Windows, while *.?* wants a real dot with something
// after it. For abcabcabd the star must retry: ab is followed by c twice before abd fits at the
// end.
INSTANTIATE_TEST_SUITE_P(
    Patterns, WildcardTest,
    testing::Values(MatchCase{u"a.jpg", u"*.jpg", true}, MatchCase{u"A.JPG", u"*.jpg", true},
                    MatchCase{u"a.jpg.gif", u"*.jpg", false}, MatchCase{u"a.jpeg", u"*.jpg", false},
                    MatchCase{u".jpg", u"*.jpg", true}, MatchCase{u"ab.bmp", u"?b.BMP", true},
                    MatchCase{u"b.bmp", u"?b.bmp", false}, MatchCase{u"noext", u"*.*", true},
                    MatchCase{u"noext", u"*.?*", false}, MatchCase{u"aXbXc", u"a*b*c", true},
                    MatchCase{u"aXbXd", u"a*b*c", false}, MatchCase{u"", u"*", true},
                    MatchCase{u"", u"?", false}, MatchCase{u"ÄRGER.GIF", u"ärger.gif", true},
                    MatchCase{u"ＡＢＣ.jpg", u"ａｂｃ.*", true},
                    MatchCase{u"写真.JPG", u"写真.jpg", true}, MatchCase{u"abc", u"ABC", true},
                    MatchCase{u"abcabcabd", u"*abd", true}));

TEST(NameMatchTest, EqualsIgnoringCase) {
    EXPECT_TRUE(EqualsIgnoringCase(u"Storage Card", u"STORAGE card"));
    EXPECT_FALSE(EqualsIgnoringCase(u"Storage Card", u"Storage Car"));
}

}  // namespace
}  // namespace dorimo
