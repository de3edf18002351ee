/*
 * Checks how a file's type is told from its name alone. NameTailContains looks for an upper-case
 * needle among the last few characters of a path, whatever case the path uses, and IsJpegName
 * accepts several JPEG endings.
 */
#include "imagefiles/FileNameRules.h"

#include <gtest/gtest.h>

namespace dorimo {
namespace {

struct TailCase {
    const char16_t* path;
    const char16_t* needle;
    bool expected;
};

class NameTailTest : public testing::TestWithParam<TailCase> {};

TEST_P(NameTailTest, MatchesUpperCasedTail) {
    const TailCase& c = GetParam();
    EXPECT_EQ(NameTailContains(c.path, c.needle), c.expected)
        << "path: " << testing::PrintToString(std::u16string(c.path));
}

// The needle need not touch the end: "a.jpgx" still matches ".JPG", but in "a.jpg.enc" the type
// lies too far from the end for the default tail length.
INSTANTIATE_TEST_SUITE_P(
    Names, NameTailTest,
    testing::Values(TailCase{u"\\My Documents\\IMG.JPG", u".JPG", true},
                    TailCase{u"img.jpg", u".JPG", true}, TailCase{u"img.Jpg", u".JPG", true},
                    TailCase{u"img.jpeg", u".JPG", false}, TailCase{u"x.bmp", u".BMP", true},
                    TailCase{u".jpg", u".JPG", true}, TailCase{u"jpg", u".JPG", false},
                    TailCase{u"", u".JPG", false}, TailCase{u"a.jpgx", u".JPG", true},
                    TailCase{u"a.jpg.enc", u".JPG", false}, TailCase{u"img.dej", u".DEJ", true}));

TEST(JpegName, TakesTheDesktopsSpellingsToo) {
    for (const char16_t* name : {u"a.jpg", u"A.JPEG", u"a.jpe", u"\\pics\\b.Jpeg"}) {
        EXPECT_TRUE(IsJpegName(name)) << testing::PrintToString(std::u16string(name));
    }
    for (const char16_t* name : {u"a.gif", u"a.jp", u"a.jpeg.enc", u"jpeg", u""}) {
        EXPECT_FALSE(IsJpegName(name)) << testing::PrintToString(std::u16string(name));
    }
}

TEST(NameTail, LongerTailFindsInnerType) {
    // The last nine characters are "1.JPG.enc", so the inner type is within reach.
    EXPECT_TRUE(NameTailContains(u"IMG_0001.JPG.enc", u".JPG", 9));
    EXPECT_FALSE(NameTailContains(u"notes.txt.enc", u".JPG", 9));
}

}  // namespace
}  // namespace dorimo
