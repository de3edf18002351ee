/*
 * Tests the editor for the rules that pair a picture size with a name pattern. The dialog works
 * directly on the SettingsRecord it is given, so the tests look for changes in that record as well
 * as in Lines(). Select() copies a rule into the three text fields, and Add() and Replace() check
 * those fields before storing them. A refusal shows a message on the host and leaves the rules
 * alone.
 */
#include "dialogs/RenameRulesDialog.h"

#include <gtest/gtest.h>

#include <cstring>

#include "dialogs/SaveDialog.h"
#include "support/ScriptedHost.h"

namespace dorimo {
namespace {

using Lines = std::vector<std::u16string>;

// Compares the complete rule array, unused slots included, and the count. Other settings are left
// out of the comparison.
bool SameRules(const SettingsRecord& a, const SettingsRecord& b) {
    return std::memcmp(&a.renameRules, &b.renameRules, sizeof a.renameRules) == 0 &&
           a.ruleCount == b.ruleCount;
}

// Gives each test a fresh host and default settings. The defaults hold three rules, at indexes 0
// to 2, and several tests count on that.
class RenameRulesDialogTest : public testing::Test {
  protected:
    RenameRulesDialogTest() { ResetToDefaults(settings); }
    // Stands for typing into the three fields; nothing is checked or stored until Add() or
    // Replace() is called.
    void Edit(RenameRulesDialog& dialog, std::u16string_view pattern, std::u16string_view width,
              std::u16string_view height) {
        dialog.namePattern = pattern;
        dialog.widthText = width;
        dialog.heightText = height;
    }
    ScriptedHost host;
    SettingsRecord settings;
};

TEST_F(RenameRulesDialogTest, ListsTheRulesAndAddsReplacesAndDeletes) {
    RenameRulesDialog dialog(host, settings);
    EXPECT_EQ(dialog.Lines(), (Lines{u"300x240 : B7_%y%m%d_%H%M%S", u"100x80 : B7s_%y%m%d_%H%M%S",
                                     u"340x480 : A5_%y%m%d_%H%M%S"}));
    dialog.Select(1);
    EXPECT_EQ(dialog.namePattern, u"B7s_%y%m%d_%H%M%S");
    EXPECT_EQ(dialog.widthText, u"100");
    EXPECT_EQ(dialog.heightText, u"80");

    // The size fields still hold 100 and 80 from Select(1), so both the replaced rule and the
    // added one get 100x80.
    dialog.namePattern = u"small_%y";
    dialog.Replace();  // in place
    dialog.Add();      // a copy at the end
    EXPECT_EQ(dialog.Lines(), (Lines{u"300x240 : B7_%y%m%d_%H%M%S", u"100x80 : small_%y",
                                     u"340x480 : A5_%y%m%d_%H%M%S", u"100x80 : small_%y"}));

    dialog.Select(3);
    dialog.Delete();
    EXPECT_EQ(dialog.ruleIndex, 2);  // the new last rule
    // Three rules are left. Deleting the first keeps index 0 while another rule can move up, and
    // the index becomes -1 once the list is empty.
    dialog.Select(0);
    dialog.Delete();
    EXPECT_EQ(dialog.ruleIndex, 0);
    dialog.Delete();
    dialog.Delete();
    EXPECT_EQ(settings.ruleCount, 0);
    EXPECT_EQ(dialog.ruleIndex, -1);
    EXPECT_TRUE(dialog.Lines().empty());
    EXPECT_TRUE(host.messages().empty());
}

TEST_F(RenameRulesDialogTest, ThePatternIsCutAtThirtyTwoCharacters) {
    RenameRulesDialog dialog(host, settings);
    Edit(dialog, std::u16string(40, u'a'), u"1", u"2");
    dialog.Add();
    // The three default rules fill indexes 0 to 2, so the added rule is at 3. Of the 40 characters
    // typed the first 32 are kept.
    EXPECT_EQ(settings.renameRules[3].namePattern.View(), std::u16string(32, u'a'));
}

TEST_F(RenameRulesDialogTest, TheThirtyFirstRuleIsRefused) {
    // Raising the count is enough to make the list full; the slots after the default rules need no
    // content for this.
    settings.ruleCount = 30;
    RenameRulesDialog dialog(host, settings);
    const SettingsRecord before = settings;
    Edit(dialog, u"n", u"1", u"1");
    dialog.Add();
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages()[0].text, RenameRulesDialog::kFull);
    EXPECT_TRUE(SameRules(settings, before));
}

struct Refusal {
    const char* what;
    std::u16string_view pattern, width, height;
    std::u16string_view message;
};

TEST_F(RenameRulesDialogTest, BadSizesAndPatternsChangeNoRule) {
    // Sizes must be plain digits, and six of them are already too many. Patterns are refused with
    // the save dialog's own messages, since they go on to become file names.
    const Refusal cases[] = {
        {"empty width", u"n", u"", u"240", RenameRulesDialog::kBadSize},
        {"empty height", u"n", u"300", u"", RenameRulesDialog::kBadSize},
        {"letters", u"n", u"3a", u"240", RenameRulesDialog::kBadSize},
        {"a sign", u"n", u"-3", u"240", RenameRulesDialog::kBadSize},
        {"too many digits", u"n", u"123456", u"240", RenameRulesDialog::kBadSize},
        {"empty pattern", u"", u"300", u"240", SaveDialog::kNoName},
        {"backslash", u"a\\b", u"300", u"240", SaveDialog::kBadName},
        {"slash", u"a/b", u"300", u"240", SaveDialog::kBadName},
        {"dot dot", u"..", u"300", u"240", SaveDialog::kBadName},
        {"control character", u"a\tb", u"300", u"240", SaveDialog::kBadName},
    };
    for (const Refusal& c : cases) {
        // Hides the fixture's host, so the messages are counted from zero for each case. The
        // settings are shared by all cases, which works because no case may change them.
        ScriptedHost host;
        RenameRulesDialog dialog(host, settings);
        const SettingsRecord before = settings;
        Edit(dialog, c.pattern, c.width, c.height);
        dialog.Add();
        dialog.Select(0);
        // Select(0) has just overwritten the fields with the first rule, so the bad values must be
        // entered again before Replace().
        Edit(dialog, c.pattern, c.width, c.height);
        dialog.Replace();
        EXPECT_TRUE(SameRules(settings, before)) << c.what;
        // One message comes from Add() and one from Replace().
        ASSERT_EQ(host.messages().size(), 2u) << c.what;
        EXPECT_EQ(host.messages()[0].text, c.message) << c.what;
    }
}

TEST_F(RenameRulesDialogTest, HelpExplainsTheDateCodes) {
    RenameRulesDialog dialog(host, settings);
    dialog.Help();
    ASSERT_EQ(host.messages().size(), 1u);
    const std::u16string& text = host.messages()[0].text;
    EXPECT_TRUE(text.starts_with(u"半角の「%」との組み合わせで"));
    // Besides the start and the end, one line in the middle is checked with its full-width space
    // and its tab.
    EXPECT_NE(text.find(u"\n　%_\t%\n\n"), std::u16string::npos);
    EXPECT_TRUE(text.ends_with(u"「%_y」と入力して下さい。"));
}

}  // namespace
}  // namespace dorimo
