/*
 * Runs the rename, move, delete, open-with, paste and new-picture commands on real files in a test
 * folder, with a scripted host standing in for the user. A test first puts files under "My
 * Documents" and registers the dialog handlers or message answers the command will ask for, since
 * the command runs to its end inside one call. It then checks the returned name, the messages and
 * the disk. Commands take the folder as a device path (kFolder), while the checks look at the same
 * place through Host(). An empty result means that nothing was done.
 */
#include "filecommands/FileCommands.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "dialogs/MoveDialog.h"
#include "dialogs/NewPictureDialog.h"
#include "dialogs/ProgramPickerDialog.h"
#include "dialogs/RenameDialog.h"
#include "imagefiles/EncryptedPicture.h"
#include "imagefiles/OpenPicture.h"
#include "imagefiles/jpeg/JpegFile.h"
#include "picture/Picture.h"
#include "platform/DevicePaths.h"
#include "platform/Files.h"
#include "support/ScriptedHost.h"
#include "support/TestPlaces.h"

namespace dorimo {
namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture for each test, so files, settings and recorded messages do not
// carry over from one test to the next.
class FileCommandsTest : public testing::Test {
  protected:
    // The default settings matter to the rename test: they hold a rule for pictures of 300 x 240.
    // "Other" is the target of the move test.
    FileCommandsTest() {
        ResetToDefaults(settings);
        fs::create_directories(places.root() / "My Documents");
        fs::create_directories(places.root() / "Other");
    }
    // Gives the path on disk of the file that the commands know as kFolder plus the name.
    fs::path Host(const std::string& name) const { return places.root() / "My Documents" / name; }
    // The size is what counts here, because rename rules are chosen by it. The name is widened
    // char by char, so it must be ASCII. A failed ASSERT leaves only this helper, and the test
    // goes on.
    void WriteJpeg(const std::string& name, int width, int height) {
        Picture picture;
        ASSERT_TRUE(picture.CreateSurface(width, height));
        const std::string path = "\\My Documents\\" + name;
        ASSERT_TRUE(WriteJpegFile(picture, std::u16string(path.begin(), path.end()), 8));
    }
    // Registers the answer to the rename dialog. The proposal is saved before it is overwritten,
    // and an empty text accepts it as it stands. The text is copied into the handler, which runs
    // later, when the caller's view may no longer be valid.
    void AnswerRename(std::u16string_view typed) {
        host.OnDialog<RenameDialog>([this, typed = std::u16string(typed)](RenameDialog& dialog) {
            proposed = dialog.newName;
            if (!typed.empty()) dialog.newName = typed;
            return DialogResult::Ok;
        });
    }

    TestPlaces places;
    ScriptedHost host;
    SettingsRecord settings;
    // The name the rename dialog showed before AnswerRename put the typed one in its place.
    std::u16string proposed;
    static constexpr std::u16string_view kFolder = u"\\My Documents\\";
};

// The middle of the proposed name depends on the file's creation time, so only its start and its
// end are compared with fixed text.
TEST_F(FileCommandsTest, RenameProposesByRuleAndTakesTheTypedName) {
    WriteJpeg("x.jpg", 300, 240);
    AnswerRename({});
    const std::optional<std::u16string> renamed = RenameSelected(host, kFolder, u"x.jpg", settings);
    ASSERT_TRUE(renamed);
    EXPECT_TRUE(proposed.starts_with(u"B7_") && proposed.ends_with(u".jpg"));
    EXPECT_EQ(*renamed, proposed);
    EXPECT_TRUE(fs::exists(places.root() / "My Documents" /
                           fs::path(std::string(proposed.begin(), proposed.end()))));
    EXPECT_FALSE(fs::exists(Host("x.jpg")));
}

// One name is taken; the other three hold a separator, "/" or "\", and would lead out of the
// folder or into another one.
TEST_F(FileCommandsTest, RenamingOntoAnExistingOrRefusedNameFailsAndChangesNothing) {
    WriteJpeg("a.jpg", 10, 10);
    WriteHostFile(Host("b.jpg"), "another");
    for (std::u16string_view typed : {u"b.jpg", u"../a.jpg", u"sub/a.jpg", u"a\\b.jpg"}) {
        // A host for each round, so that the count of one message below covers this name alone.
        ScriptedHost local;
        local.OnDialog<RenameDialog>([typed](RenameDialog& dialog) {
            dialog.newName = typed;
            return DialogResult::Ok;
        });
        EXPECT_FALSE(RenameSelected(local, kFolder, u"a.jpg", settings));
        ASSERT_EQ(local.messages().size(), 1u);
        EXPECT_EQ(local.messages()[0].text, kRenameFailed);
    }
    EXPECT_TRUE(fs::exists(Host("a.jpg")));
    EXPECT_EQ(ReadHostFile(Host("b.jpg")), "another");
    // This is where "../a.jpg" would have put the picture.
    EXPECT_FALSE(fs::exists(places.root() / "a.jpg"));
}

// An empty rule proposes the extension alone, which would hide the picture under ".jpg".
TEST_F(FileCommandsTest, AnEmptyRulesNameIsRefused) {
    WriteJpeg("a.jpg", 10, 10);
    // The single rule matches the 10 x 10 picture exactly, so the proposal is its empty pattern
    // followed by ".jpg".
    settings.ruleCount = 1;
    settings.renameRules[0].ruleWidth = 10;
    settings.renameRules[0].ruleHeight = 10;
    settings.renameRules[0].namePattern.Assign(u"");
    AnswerRename({});
    EXPECT_FALSE(RenameSelected(host, kFolder, u"a.jpg", settings));
    EXPECT_EQ(proposed, u".jpg");
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages()[0].text, kRenameFailed);
    EXPECT_TRUE(fs::exists(Host("a.jpg")));
    EXPECT_FALSE(fs::exists(Host(".jpg")));
}

// The missing folders are reported before the selection is looked at, which is why the first call
// can pass an empty name.
TEST_F(FileCommandsTest, MoveSaysWhenNoFolderIsRegisteredAndMovesToTheChosenOne) {
    SettingsRecord none;
    EXPECT_FALSE(MoveSelected(host, kFolder, u"", none));  // said even with nothing selected
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages()[0].text, kNoFolders);

    WriteHostFile(Host("m.jpg"), "m");
    // The second entry is filled and chosen, not the first, so the test would notice if the
    // command ignored folderChoice and took entry 0.
    settings.folders[1].Assign(u"\\Other\\");
    settings.folderCount = 2;
    host.OnDialog<MoveDialog>([](MoveDialog& dialog) {
        EXPECT_EQ(dialog.folderChoice, 0);
        dialog.folderChoice = 1;
        return DialogResult::Ok;
    });
    EXPECT_EQ(MoveSelected(host, kFolder, u"m.jpg", settings), u"m.jpg");
    EXPECT_EQ(ReadHostFile(places.root() / "Other" / "m.jpg"), "m");

    WriteHostFile(Host("m.jpg"), "second");  // the target is taken now
    EXPECT_FALSE(MoveSelected(host, kFolder, u"m.jpg", settings));
    EXPECT_EQ(host.messages().back().text, kMoveFailed);
    EXPECT_EQ(ReadHostFile(places.root() / "Other" / "m.jpg"), "m");
}

// Three rounds: "No" leaves the file in place, "Yes" moves it to the trash under the test's own
// data folder, and a "Yes" for a file already gone ends in the failure message.
TEST_F(FileCommandsTest, DeleteAsksAndPutsTheFileIntoTheTrash) {
    WriteHostFile(Host("d.jpg"), "d");
    host.QueueAnswer(MessageAnswer::No);
    EXPECT_FALSE(DeleteSelected(host, kFolder, u"d.jpg"));
    EXPECT_EQ(host.messages()[0].text, u"d.jpgを削除しますか？");
    EXPECT_TRUE(fs::exists(Host("d.jpg")));
    host.QueueAnswer(MessageAnswer::Yes);
    EXPECT_EQ(DeleteSelected(host, kFolder, u"d.jpg"), u"d.jpg");
    EXPECT_FALSE(fs::exists(Host("d.jpg")));
    EXPECT_EQ(ReadHostFile(places.data() / "Trash" / "files" / "d.jpg"), "d");
    host.QueueAnswer(MessageAnswer::Yes);
    EXPECT_FALSE(DeleteSelected(host, kFolder, u"d.jpg"));  // gone already
    EXPECT_EQ(host.messages().back().text, kDeleteFailed);
}

// The 40 bytes are no real encrypted picture. Deleting works from the name alone: it finds the
// deciphered copy through TemporaryCopyFor, so that no readable picture stays behind.
TEST_F(FileCommandsTest, DeletingAnEncryptedPictureRemovesItsDecipheredCopy) {
    WriteHostFile(Host("e.jpg.enc"), std::string(40, 'x'));
    const std::u16string copy(*TemporaryCopyFor(u"e.jpg.enc"));
    // TemporaryCopyFor gives a device path, which must be turned into a host path before the test
    // can write there.
    WriteHostFile(devicepaths::ToHost(copy), "deciphered");
    host.QueueAnswer(MessageAnswer::Yes);
    EXPECT_EQ(DeleteSelected(host, kFolder, u"e.jpg.enc"), u"e.jpg.enc");
    EXPECT_FALSE(FileExists(copy));
}

// Two characters are too short to count as a program. As with moving, this is said before the
// empty selection matters.
TEST_F(FileCommandsTest, OpenWithAShortProgramTextSaysSoEvenWithoutASelection) {
    settings.openWithProgram.Assign(u"ab");
    OpenSelected(host, kFolder, u"", settings);
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages()[0].text, kNoProgram);
}

TEST_F(FileCommandsTest, TheChosenProgramIsStoredByItsFullPath) {
    // Keeps the programs installed on the machine out of the list, so that the picker shows
    // exactly the one entry made here.
    places.SetEnvironment("XDG_DATA_DIRS", (places.top() / "system").string());
    const fs::path desktop = places.top() / "system" / "applications" / "paint.desktop";
    fs::create_directories(desktop.parent_path());
    WriteHostFile(desktop, "[Desktop Entry]\nExec=paint %f\n");
    host.OnDialog<ProgramPickerDialog>([](ProgramPickerDialog& dialog) {
        EXPECT_EQ(dialog.programs(), std::vector<std::u16string>{u"ST:/paint.desktop"});
        dialog.programText = dialog.programs()[0];
        return DialogResult::Ok;
    });
    ASSERT_TRUE(ChooseProgram(host, settings));
    const std::string full = desktop.string();
    // The picker shows the short "ST:/paint.desktop", but the settings must hold the full host
    // path.
    EXPECT_EQ(settings.openWithProgram.View(), std::u16string(full.begin(), full.end()));
}

// A pasted picture is a PNG named as NEW names by the time, never over another file: a name
// that is taken gets "_2", "_3", …; into the pictures folder, which is made when it is missing.
TEST_F(FileCommandsTest, PastedPicturesAreNewPngsNamedByTheTime) {
    const LocalTime now = {
        .year = 2006, .month = 5, .day = 17, .hour = 9, .minute = 3, .second = 4};
    Picture picture;
    ASSERT_TRUE(picture.CreateSurface(12, 9));
    picture.WritePixel(3, 4, MakeColour(200, 10, 10));
    // Takes the plain name, so the first paste gets "_2"; that file in turn makes the second paste
    // "_3".
    WriteHostFile(Host("20060517_090304.png"), "another file");
    EXPECT_EQ(PastePicture(host, kFolder, picture, now), u"20060517_090304_2.png");
    EXPECT_EQ(PastePicture(host, kFolder, picture, now), u"20060517_090304_3.png");
    EXPECT_EQ(ReadHostFile(Host("20060517_090304.png")), "another file");
    Picture read;
    ASSERT_TRUE(OpenPictureFile(read, u"\\My Documents\\20060517_090304_2.png", false, false));
    EXPECT_EQ(read.kind, PictureKind::Png);
    // PNG is lossless, so the pixel must come back with exactly the colour it was given.
    EXPECT_EQ(read.ReadPixel(3, 4), MakeColour(200, 10, 10));
    EXPECT_TRUE(host.messages().empty());

    // With kFolder gone, the picture goes to "Pictures". The name is free there, so it carries no
    // number.
    fs::rename(places.root() / "My Documents", places.root() / "Moved");
    EXPECT_EQ(PastePicture(host, kFolder, picture, now), u"20060517_090304.png");
    EXPECT_TRUE(fs::exists(places.root() / "Pictures" / "20060517_090304.png"));

    // An empty folder is a failure, unlike a missing one. This is also the first message of the
    // test, so the pastes before it were silent.
    EXPECT_FALSE(PastePicture(host, u"", picture, now));
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages()[0].text.substr(0, 9), u"保存に失敗しました");
}

TEST_F(FileCommandsTest, NewPictureIsWhiteNeverReplacesAndWantsAFolder) {
    const LocalTime now = {
        .year = 2006, .month = 5, .day = 17, .hour = 9, .minute = 3, .second = 4};
    host.OnDialog<NewPictureDialog>([](NewPictureDialog& dialog) {
        EXPECT_EQ(dialog.widthText, u"240");
        EXPECT_EQ(dialog.heightText, u"320");
        // The size is handed over as numbers; widthText and heightText only show what the dialog
        // offers at first.
        dialog.newWidth = 16;
        dialog.newHeight = 8;
        return DialogResult::Ok;
    });
    EXPECT_EQ(NewPicture(host, kFolder, now), u"20060517_090304.jpg");
    Picture read;
    ASSERT_TRUE(OpenPictureFile(read, u"\\My Documents\\20060517_090304.jpg", false, false));
    EXPECT_EQ(read.width(), 16);
    EXPECT_EQ(read.height(), 8);
    // Samples x = 0, 5, 10 and 15 on the bottom row.
    for (int x = 0; x < 16; x += 5) EXPECT_EQ(read.ReadPixel(x, 7), MakeColour(255, 255, 255));
    const std::string first = ReadHostFile(Host("20060517_090304.jpg"));

    // Unlike a pasted picture, a new one gets no "_2" when its name is taken: the command fails.
    EXPECT_FALSE(NewPicture(host, kFolder, now));  // the same second: the first one stays
    EXPECT_EQ(host.messages().back().text, kCreateFailed);
    EXPECT_EQ(ReadHostFile(Host("20060517_090304.jpg")), first);

    EXPECT_FALSE(NewPicture(host, u"", now));
    EXPECT_EQ(host.messages().back().text, kCreateFailed);
}

}  // namespace
}  // namespace dorimo
