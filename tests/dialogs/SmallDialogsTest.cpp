/*
 * Covers four small dialogs: the size of a new picture, the target folder of a move, a new file
 * name and the choice of a program. The first and the third have an Ok() that checks the input and
 * shows one message on a refusal. For the other two only the state after construction is checked.
 * No state is shared between the tests.
 */
#include <gtest/gtest.h>

#include <utility>

#include "dialogs/MoveDialog.h"
#include "dialogs/NewPictureDialog.h"
#include "dialogs/ProgramPickerDialog.h"
#include "dialogs/RenameDialog.h"
#include "dialogs/SaveDialog.h"
#include "support/ScriptedHost.h"

namespace dorimo {
namespace {

// The texts typed and the numbers read from them. newWidth and newHeight are expected for refused
// sizes too.
struct SizeCase {
    std::u16string_view width, height;
    bool accepted;
    int newWidth, newHeight;
};

TEST(NewPictureDialogTest, SidesFrom1To2000AreTakenFromTheirLeadingDigits) {
    // Reading stops at the first character that is not a digit: 12a gives 12, while a12, -5 and an
    // empty text give 0, which is below the limit. 2001 is read in full and then refused, not cut
    // down to 2000.
    const SizeCase cases[] = {
        {u"240", u"320", true, 240, 320},     {u"1", u"1", true, 1, 1},
        {u"2000", u"2000", true, 2000, 2000}, {u"12a", u"10", true, 12, 10},
        {u"2001", u"10", false, 2001, 10},    {u"10", u"2001", false, 10, 2001},
        {u"0", u"10", false, 0, 10},          {u"", u"10", false, 0, 10},
        {u"a12", u"10", false, 0, 10},        {u"10", u"-5", false, 10, 0},
    };
    for (const SizeCase& c : cases) {
        ScriptedHost host;
        NewPictureDialog dialog(host, std::u16string(c.width), std::u16string(c.height));
        // Copies character by character for the failure output, which works because the widths
        // here are plain ASCII.
        const std::string what(c.width.begin(), c.width.end());
        EXPECT_EQ(dialog.Ok(), c.accepted) << what;
        EXPECT_EQ(dialog.newWidth, c.newWidth) << what;
        EXPECT_EQ(dialog.newHeight, c.newHeight) << what;
        ASSERT_EQ(host.messages().size(), c.accepted ? 0u : 1u) << what;
        if (!c.accepted) {
            EXPECT_EQ(host.messages()[0].text, NewPictureDialog::kBadSize);
        }
    }
    EXPECT_EQ(std::u16string_view(NewPictureDialog::kSizes.front()), u"16");
    EXPECT_EQ(std::u16string_view(NewPictureDialog::kSizes.back()), u"640");
}

TEST(MoveDialogTest, OffersEveryRegisteredFolderWithTheFirstChosen) {
    SettingsRecord settings;
    // All 25 folders have the same name, so the count below also shows that equal entries are not
    // merged.
    for (int i = 0; i < 25; ++i) settings.folders[static_cast<std::size_t>(i)].Assign(u"\\F\\");
    settings.folderCount = 25;
    const MoveDialog dialog(settings);
    EXPECT_EQ(dialog.folders().size(), 25u);
    EXPECT_EQ(dialog.folderChoice, 0);

    settings.folderCount = 0;
    // Without folders there is nothing to choose, and the index says so with -1.
    EXPECT_EQ(MoveDialog(settings).folderChoice, -1);
}

TEST(RenameDialogTest, RefusesEveryNameThatIsNotOnePlainFileName) {
    // Nothing but an extension is no name either: an empty rename rule proposes ".jpg".
    const std::pair<std::u16string_view, ScreenText> refused[] = {
        {u"", SaveDialog::kNoName},         {u".jpg", SaveDialog::kNoName},
        {u".", SaveDialog::kNoName},        {u"a\\b.jpg", SaveDialog::kBadName},
        {u"a/b.jpg", SaveDialog::kBadName}, {u"..", SaveDialog::kBadName},
        {u"a..b", SaveDialog::kBadName},    {u"a\nb", SaveDialog::kBadName},
        {u"\x7f", SaveDialog::kBadName}};
    // The kind of message counts as well: a single period is a missing name, but two periods are a
    // bad one.
    for (const auto& [name, message] : refused) {
        ScriptedHost host;
        RenameDialog dialog(host, name);
        EXPECT_FALSE(dialog.Ok());
        ASSERT_EQ(host.messages().size(), 1u);
        EXPECT_EQ(host.messages()[0].text, message);
    }
    ScriptedHost hiddenHost;
    EXPECT_TRUE(RenameDialog(hiddenHost, u".hidden.jpg").Ok());  // a name before its extension
    // An accepted name must come out exactly as it was proposed, extension included.
    ScriptedHost host;
    RenameDialog dialog(host, u"B7_20060517_090304.jpg");
    EXPECT_TRUE(dialog.Ok());
    EXPECT_EQ(dialog.newName, u"B7_20060517_090304.jpg");
    EXPECT_TRUE(host.messages().empty());
}

TEST(ProgramPickerDialogTest, SortsItsListAndKeepsTheStoredProgram) {
    // The list is given out of order. The stored program is not in it, and must neither be added
    // to it nor be replaced by one of its entries.
    const ProgramPickerDialog dialog({u"ST:/b.desktop", u"/usr/bin/a", u"ST:/a.desktop"},
                                     u"/usr/bin/gimp");
    EXPECT_EQ(dialog.programs(),
              (std::vector<std::u16string>{u"/usr/bin/a", u"ST:/a.desktop", u"ST:/b.desktop"}));
    EXPECT_EQ(dialog.programText, u"/usr/bin/gimp");
}

}  // namespace
}  // namespace dorimo
