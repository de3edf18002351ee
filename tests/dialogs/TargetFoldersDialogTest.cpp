/*
 * Tests the search for folders worth proposing and the dialog that edits the registered ones.
 * ScanCandidateFolders() walks real folders that the tests build, and returns them as device paths
 * with backslashes. The dialog runs such a scan as a job, and PollScan() has to be called until
 * the result is taken over. Its buttons act on candidate and registeredIndex and change the
 * SettingsRecord passed in, so the tests read results from the dialog and the record alike.
 */
#include "dialogs/TargetFoldersDialog.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "support/ScriptedHost.h"
#include "support/TestPlaces.h"

namespace dorimo {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::u16string>;

// A storage root with the folders a handheld has, and the kinds that must never be proposed.
class CandidateScanTest : public testing::Test {
  protected:
    // Most of the unwanted folders contain one named Inside, which shows that the scan skips the
    // whole branch and not just its top.
    void SetUp() override {
        places.root = test.top() / "scanroot";
        fs::create_directories(places.root / "My Documents" / "Pictures");
        fs::create_directories(places.root / "PIM" / "Inside");
        fs::create_directories(places.root / ".hidden" / "Inside");
        fs::create_directories(places.root / "Loop");
        // A link back to its own parent: a scan that followed links would go round in circles
        // here.
        fs::create_directory_symlink(places.root / "Loop", places.root / "Loop" / "again");
        fs::create_directory_symlink(places.root / "My Documents", places.root / "Link");
        fs::create_directories(places.root / "Locked" / "Inside");
        // The owner may still list and enter this folder but not write to it, so being readable is
        // not enough to be proposed.
        fs::permissions(places.root / "Locked", fs::perms::owner_read | fs::perms::owner_exec);
        WriteHostFile(places.root / "file.jpg", "x");
    }
    void TearDown() override {
        // Without write permission the folder Inside could not be deleted. The path is spelled out
        // because a test may have pointed places.root elsewhere.
        fs::permissions(test.top() / "scanroot" / "Locked", fs::perms::owner_all);
    }

    TestPlaces test;
    ScanPlaces places;
};

// As a user that permissions stop (nobody, when the tests run as root), so that the locked
// folder counts: every other folder is open to anyone.
TEST_F(CandidateScanTest, FoldersComeDepthFirstWithoutPimHiddenLinksOrLockedFolders) {
    // Another user must be able to pass through the top folder to reach the tree at all.
    fs::permissions(test.top(), fs::perms(0755));
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(places.root)) {
        // Links are left out because setting permissions would act on their targets. Locked keeps
        // its restricted mode, while the folder inside it is opened, so only its parent can keep
        // it off the list.
        if (entry.is_directory() && !entry.is_symlink() && entry.path().filename() != "Locked") {
            fs::permissions(entry.path(), fs::perms(0777));
        }
    }
    // The loop visits what is below the root but not the root itself.
    fs::permissions(places.root, fs::perms(0777));
    // A folder comes directly before its own subfolders, and file.jpg is absent because only
    // folders are listed.
    const Lines expected = {u"\\Loop\\", u"\\My Documents\\", u"\\My Documents\\Pictures\\"};
    // The comparison is made inside the callback, so a single bool is all that has to come back.
    // An empty result means that root could not be given up, and the test is skipped.
    const std::optional<bool> asExpected =
        RunWithoutRoot([&] { return ScanCandidateFolders(places) == expected; });
    if (!asExpected) GTEST_SKIP() << "cannot give up root here";
    EXPECT_TRUE(*asExpected);
    // Permissions do not hold root back, so the direct call is made only as another user. That
    // user owns Locked, so here the missing write permission alone has to exclude it.
    if (geteuid() != 0) {
        EXPECT_EQ(ScanCandidateFolders(places), expected);
    }
}

TEST_F(CandidateScanTest, ACardGivesItsRootThenItsFolders) {
    const fs::path card = test.top() / "card";
    fs::create_directories(card / "DCIM" / "100");
    fs::create_directories(card / ".Trash-1000");
    // An empty root, so that everything in the result comes from the card.
    places.root = test.top() / "emptyroot";
    fs::create_directories(places.root);
    // Both names lead to the same folder, so if the second were accepted, its paths would show up
    // under \X\.
    places.cards = {{u"Storage Card", card}, {u"X", card}};  // one letter: no card
    EXPECT_EQ(ScanCandidateFolders(places), (Lines{u"\\Storage Card\\", u"\\Storage Card\\DCIM\\",
                                                   u"\\Storage Card\\DCIM\\100\\"}));
}

TEST_F(CandidateScanTest, StopsAtTheDepthAndCountLimits) {
    fs::create_directories(places.root / "My Documents" / "Pictures" / "a" / "b");
    // Levels are counted below the root: My Documents is 1, Pictures is 2, and a would be 3.
    places.maxDepth = 2;
    const Lines shallow = ScanCandidateFolders(places);
    EXPECT_NE(std::find(shallow.begin(), shallow.end(), u"\\My Documents\\Pictures\\"),
              shallow.end());
    EXPECT_EQ(std::find(shallow.begin(), shallow.end(), u"\\My Documents\\Pictures\\a\\"),
              shallow.end());
    // More than one folder lies within the depth limit, so a single result shows the count limit
    // at work.
    places.maxCandidates = 1;
    EXPECT_EQ(ScanCandidateFolders(places).size(), 1u);
}

SettingsRecord WithFolders(int count) {
    SettingsRecord settings;
    for (int i = 0; i < count; ++i) {
        const std::string name = "\\F" + std::to_string(i) + "\\";
        settings.folders[static_cast<std::size_t>(i)].Assign(
            std::u16string(name.begin(), name.end()));
    }
    settings.folderCount = count;
    return settings;
}

class TargetFoldersDialogTest : public testing::Test {
  protected:
    // Points the scan at a folder that the tests do not create, so it finds no candidates and the
    // button tests depend only on what they set themselves.
    ScanPlaces Nowhere() {
        ScanPlaces nowhere;
        nowhere.root = test.top() / "none";
        return nowhere;
    }
    TestPlaces test;
    ScriptedHost host;
};

TEST_F(TargetFoldersDialogTest, TheScanRunsAsAJobAndFillsTheCandidatesWhenDone) {
    fs::create_directories(test.top() / "r" / "My Documents");
    ScanPlaces places;
    places.root = test.top() / "r";
    SettingsRecord settings = WithFolders(1);
    TargetFoldersDialog dialog(host, settings, places);
    // Waits for the job: PollScan() returns true on the one call that takes over the finished
    // result, and false before and after it.
    while (!dialog.PollScan()) {
    }
    EXPECT_FALSE(dialog.Scanning());
    EXPECT_EQ(dialog.Candidates(), Lines{u"\\My Documents\\"});
    EXPECT_FALSE(dialog.PollScan());  // taken once
}

TEST_F(TargetFoldersDialogTest, TheThirtyFirstFolderIsRefusedAndRemovingOneMakesRoom) {
    SettingsRecord settings = WithFolders(30);
    TargetFoldersDialog dialog(host, settings, Nowhere());
    dialog.candidate = u"\\New\\";
    dialog.Register();
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages()[0].text, TargetFoldersDialog::kFull);
    EXPECT_EQ(settings.folderCount, 30);

    dialog.registeredIndex = 29;
    dialog.Remove();
    EXPECT_EQ(dialog.registeredIndex, 28);  // the new last entry
    dialog.Register();
    EXPECT_EQ(settings.folderCount, 30);
    EXPECT_EQ(dialog.Registered().back(), u"\\New\\");
    EXPECT_EQ(host.messages().size(), 1u);
}

TEST_F(TargetFoldersDialogTest, ButtonsWithoutASelectionOrAtTheEndsDoNothing) {
    SettingsRecord settings = WithFolders(3);
    TargetFoldersDialog dialog(host, settings, Nowhere());
    const Lines before = dialog.Registered();
    // These three calls rely on the state after opening, with no candidate and no folder selected.
    dialog.Register();  // no candidate
    dialog.Remove();    // no selection
    dialog.MoveLater();
    dialog.registeredIndex = 0;
    dialog.MoveEarlier();
    dialog.registeredIndex = 2;
    dialog.MoveLater();
    EXPECT_EQ(dialog.Registered(), before);
    EXPECT_TRUE(host.messages().empty());

    // The third folder changes places with the second, and the selection goes with it from 2 to 1.
    dialog.MoveEarlier();
    EXPECT_EQ(dialog.Registered(), (Lines{u"\\F0\\", u"\\F2\\", u"\\F1\\"}));
    EXPECT_EQ(dialog.registeredIndex, 1);
    dialog.registeredIndex = 0;
    dialog.MoveLater();
    EXPECT_EQ(dialog.Registered(), (Lines{u"\\F2\\", u"\\F0\\", u"\\F1\\"}));
    EXPECT_EQ(dialog.registeredIndex, 1);
}

TEST_F(TargetFoldersDialogTest, RemovingEveryFolderLeavesNoneAndAFolderMayComeTwice) {
    SettingsRecord settings = WithFolders(2);
    TargetFoldersDialog dialog(host, settings, Nowhere());
    dialog.registeredIndex = 0;
    dialog.Remove();
    // The second folder has moved up to index 0, so the next Remove() takes it without a new
    // selection.
    EXPECT_EQ(dialog.registeredIndex, 0);
    dialog.Remove();
    EXPECT_EQ(settings.folderCount, 0);
    EXPECT_EQ(dialog.registeredIndex, -1);
    dialog.candidate = u"\\A\\";
    dialog.Register();
    // Registering does not look for equal entries, so the same candidate is added a second time.
    dialog.Register();
    EXPECT_EQ(dialog.Registered(), (Lines{u"\\A\\", u"\\A\\"}));
}

}  // namespace
}  // namespace dorimo
