/*
 * Checks a fixed-size UTF-16 field that keeps its last unit for the terminator. Assign returns
 * false when it had to cut the text, and View reads the text back.
 */
#include <string>

#include <gtest/gtest.h>

#include "settings/FixedText.h"

namespace dorimo {
namespace {

TEST(FixedText, TextIsCutToLeaveRoomForTheTerminator) {
    FixedText<5> field;
    EXPECT_TRUE(field.Assign(u"abcd"));
    EXPECT_EQ(field.View(), u"abcd");
    EXPECT_FALSE(field.Assign(u"abcdef"));
    EXPECT_EQ(field.View(), u"abcd");
    EXPECT_EQ(field.unit[4], u'\0');
}

TEST(FixedText, CutNeverSplitsASurrogatePair) {
    FixedText<4> field;
    // Three units are usable. After a and b one is left, but the pair needs two, so it is dropped
    // whole.
    EXPECT_FALSE(field.Assign(u"ab\U0001F58Cc"));  // a, b, then a pair that does not fit
    EXPECT_EQ(field.View(), u"ab");
}

TEST(FixedText, ShorterTextLeavesNoRemnantOfTheLongerOne) {
    FixedText<16> field;
    field.Assign(u"secret-password");
    field.Assign(u"pw");
    for (std::size_t i = 2; i < field.unit.size(); ++i) EXPECT_EQ(field.unit[i], u'\0') << i;
}

TEST(FixedText, ReadingStopsAtTheFieldEndWithoutATerminator) {
    FixedText<4> field;
    field.unit = {u'w', u'x', u'y', u'z'};  // as a damaged file may hold it
    EXPECT_EQ(field.View(), u"wxy");
    EXPECT_FALSE(field.Empty());
}

}  // namespace
}  // namespace dorimo
