/*
 * Tests how a new name is proposed for a picture. The picture's size picks a rule, the rule's
 * pattern takes the place of the name before the first dot, and the date codes in it are filled
 * from the file's creation time. The first tests check these steps one by one with fixed tables,
 * without files. The fixture at the end runs them together on real JPEG files.
 */
#include "filecommands/RenameProposal.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "filecommands/NameCodes.h"
#include "imagefiles/jpeg/JpegFile.h"
#include "picture/Picture.h"
#include "support/ScriptedHost.h"
#include "support/TestPlaces.h"

namespace dorimo {
namespace {

// Month, day, hour, minute and second include single digits, so missing zeros would show.
const LocalTime kMay17 = {.year = 2006, .month = 5, .day = 17, .hour = 9, .minute = 3, .second = 4};

struct Expansion {
    std::u16string_view pattern;
    std::u16string_view expanded;
};

// The order matters because each replacement works on the result of the one before. "%_y%y" first
// becomes "%_y2006" and then "%y2006"; with "%_" replaced first it would be "%y%y" and end as
// "20062006".
TEST(ExpandDateCodes, ReplacesEachCodeOnceInItsOrder) {
    const Expansion cases[] = {
        {u"B7_%y%m%d_%H%M%S", u"B7_20060517_090304"},
        {u"%_y%y", u"%y2006"},   // "%_" last, and its "%" is not expanded again
        {u"%_%_m", u"%%m"},      // two escapes side by side
        {u"%%y", u"%2006"},      // a lone "%" stays
        {u"100%", u"100%"},      // a "%" at the end
        {u"%Y%D%x", u"%Y%D%x"},  // codes are case-sensitive; others stay
        {u"plain", u"plain"},    // no "%" at all
        {u"%y%y", u"20062006"},  // every occurrence
        {u"%", u"%"},
    };
    for (const Expansion& c : cases) {
        EXPECT_EQ(ExpandDateCodes(c.pattern, kMay17), c.expanded)
            << std::string(c.pattern.begin(), c.pattern.end());
    }
    // A year before 1000 still takes four digits; months and days two.
    EXPECT_EQ(ExpandDateCodes(u"%y-%m-%d", {812, 1, 2, 0, 0, 0}), u"0812-01-02");
}

RenameRule Rule(int width, int height, std::u16string_view pattern) {
    RenameRule rule;
    rule.ruleWidth = width;
    rule.ruleHeight = height;
    rule.namePattern.Assign(pattern);
    return rule;
}

struct Choice {
    const char* what;
    std::u16string_view name;
    // Empty when the picture's size could not be told.
    std::optional<PictureSize> size;
    std::initializer_list<RenameRule> rules;
    std::u16string_view proposal;
};

// Width and height must both match exactly, and a later rule beats an earlier one. Date codes are
// left alone at this step, so "B7_%y" stays as written. An unknown size matches no rule, not even
// one of 0 x 0.
TEST(RuleName, TheLastRuleOfExactlyThatSizeWins) {
    const Choice cases[] = {
        {"a matching rule",
         u"x.jpg",
         PictureSize{300, 240},
         {Rule(300, 240, u"B7_%y")},
         u"B7_%y.jpg"},
        {"no rule of that size",
         u"x.jpg",
         PictureSize{200, 200},
         {Rule(300, 240, u"B7")},
         u"x.jpg"},
        {"width and height swapped",
         u"x.jpg",
         PictureSize{240, 300},
         {Rule(300, 240, u"B7")},
         u"x.jpg"},
        {"the later of two rules",
         u"x.jpg",
         PictureSize{300, 240},
         {Rule(300, 240, u"first"), Rule(100, 80, u"other"), Rule(300, 240, u"second")},
         u"second.jpg"},
        {"the extension from the first dot",
         u"c.jpg.gif",
         PictureSize{10, 10},
         {Rule(10, 10, u"n")},
         u"n.jpg.gif"},
        {"a name without extension", u"noext", PictureSize{10, 10}, {Rule(10, 10, u"n")}, u"n"},
        {"an unknown size (a BMP)", u"b.bmp", std::nullopt, {Rule(0, 0, u"n")}, u"b.bmp"},
        {"no rules", u"x.jpg", PictureSize{300, 240}, {}, u"x.jpg"},
    };
    for (const Choice& c : cases) {
        const std::vector<RenameRule> rules(c.rules);
        EXPECT_EQ(RuleName(c.name, c.size, rules), c.proposal) << c.what;
    }
}

// Everything from the first dot on is kept when a rule renames a file, so "a.b.gif" keeps
// ".b.gif". A name that starts with a dot is all extension.
TEST(NameExtension, RunsFromTheFirstDot) {
    EXPECT_EQ(NameExtension(u"a.b.gif"), u".b.gif");
    EXPECT_EQ(NameExtension(u"a"), u"");
    EXPECT_EQ(NameExtension(u".hidden"), u".hidden");
}

class ProposeRenameTest : public testing::Test {
  protected:
    // Writes a picture whose only purpose is its size, which decides the rule.
    void WriteJpeg(std::u16string_view path, int width, int height) {
        Picture picture;
        ASSERT_TRUE(picture.CreateSurface(width, height));
        ASSERT_TRUE(WriteJpegFile(picture, path, 8));
    }

    TestPlaces places;
    ScriptedHost host;
    SettingsRecord settings;
};

TEST_F(ProposeRenameTest, ExpandsTheDefaultRuleWithTheFilesCreationTime) {
    ResetToDefaults(settings);
    WriteJpeg(u"\\x.jpg", 300, 240);
    WriteJpeg(u"\\y.jpg", 200, 200);
    LocalTime created;
    // The creation time cannot be fixed beforehand, so it is read from the file and the expected
    // name is built from it.
    ASSERT_TRUE(FileCreationTime(u"\\x.jpg", created));

    EXPECT_EQ(ProposeRename(host, u"\\", u"x.jpg", settings),
              ExpandDateCodes(u"B7_%y%m%d_%H%M%S", created) + u".jpg");
    // No default rule fits 200 x 200, so the name is proposed unchanged.
    EXPECT_EQ(ProposeRename(host, u"\\", u"y.jpg", settings), u"y.jpg");
}

// Without the file there is no creation time to fill in, so the pattern comes back as it was and
// not with a made-up date.
TEST_F(ProposeRenameTest, AFileThatIsGoneKeepsItsCodes) {
    EXPECT_EQ(ExpandNameCodes(u"%y", u"\\missing.jpg"), u"%y");
    LocalTime unused;
    EXPECT_FALSE(FileCreationTime(u"\\missing.jpg", unused));
}

}  // namespace
}  // namespace dorimo
