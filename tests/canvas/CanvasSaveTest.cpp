/*
 * Drives saving on a real canvas through taps and key events, then compares the file on disk, the
 * message shown, the picture's path and the changed mark with what the save should leave. A test
 * opens a picture, usually draws a stroke so that something is unsaved, registers an answer for
 * the save dialog and only then presses the button or key, because the dialog runs inside that
 * press. Button and key share the dialog but not its after-effects, which several tests pin down.
 * The parameterised suite at the end repeats failing saves for GIF, JPEG and BMP.
 */
#include "canvas/CanvasSave.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include "canvas/CanvasDialog.h"
#include "canvas/FileCanvas.h"
#include "canvas/PictureFiles.h"
#include "dialogs/SaveDialog.h"
#include "imagefiles/bmp/BmpFile.h"
#include "imagefiles/gif/GifWriter.h"
#include "imagefiles/jpeg/JpegFile.h"
#include "platform/DevicePaths.h"
#include "support/ScriptedHost.h"
#include "support/TestPlaces.h"

namespace dorimo {
namespace {

namespace fs = std::filesystem;

constexpr int kSaveKey = 0x74;  // F5

std::string Bytes(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// The canvas on a picture file in the registered folder "\pics\", saved by the toolbar's button
// or the "保存" key, with the save dialog answered by a script.
class CanvasSaveTest : public ::testing::Test, protected testing::FileCanvas {
  protected:
    void SetUp() override {
        fs::create_directories(places.root() / "pics");
        // Folder 0 of the settings, so a dialog opened on a picture in "\pics\" starts with
        // folderIndex 0. The directory has to exist before Open writes a picture into it.
        settings.folders[0].Assign(u"\\pics\\");
        settings.folderCount = 1;
        // PressSaveKey reaches the save action only through this table entry.
        settings.keyTable.entries[0] = {kSaveKey, KeyAction::Save};
        settings.keyTable.keyCount = 1;
    }
    void Open(std::u16string_view path, bool palette) {
        ASSERT_TRUE(testing::WriteSquaresPictureFile(path, 120, 90, palette));
        picture.path = path;
        OpenCanvas();
        ASSERT_EQ(picture.IsEditable(), true);
    }
    // A pen stroke across the middle of the picture.
    void Draw() {
        const Rect strip = dialog->toolbar().Area();
        Tap(strip.x + 20, strip.y + 20);  // view → pen
        // Row 45 is the middle of the 90 rows, and columns 50 to 110 stay inside the picture's
        // 120.
        const int y = dialog->view().picY + 45;
        dialog->StylusDown(dialog->view().picX + 50, y);
        dialog->StylusMove(dialog->view().picX + 80, y);
        dialog->StylusUp(dialog->view().picX + 110, y);
        ASSERT_TRUE(dialog->state().modified);
    }
    // The file tab's save button: open the panel, show the file tab, tap the button.
    void PressSaveButton() {
        const Rect strip = dialog->toolbar().Area();
        Tap(strip.x + 20, strip.y + 60);
        // The tap has opened the panel, whose rectangle differs from the collapsed strip's, so the
        // area is read again. If the panel is still open from an earlier save, the first tap lands
        // on the tool cell instead, since the open area starts 40 pixels above the strip; the tool
        // changes, the panel stays open and the remaining taps still fit.
        const Rect open = dialog->toolbar().Area();
        Tap(open.x + 60, open.y + 150);
        ASSERT_EQ(dialog->state().tab, kTabFile);
        Tap(dialog->toolbar().Left() + 140, dialog->toolbar().Top() + 70);
    }
    void PressSaveKey() {
        dialog->KeyDown(kSaveKey);
        dialog->KeyUp(kSaveKey);
    }
    // The next save dialogs see `change` applied and end with OK when it goes through.
    void AnswerSave(std::function<void(SaveDialog&)> change) {
        // `change` is captured by value because the handler outlives this call. A dialog whose
        // Ok() refuses ends as Cancel, so a rejected answer shows up as a save that did not
        // happen.
        host.OnDialog<SaveDialog>([this, change](SaveDialog& save) {
            ++saveDialogs;
            change(save);
            return save.Ok() ? DialogResult::Ok : DialogResult::Cancel;
        });
    }
    std::string FileBytes(std::u16string_view path) {
        return ReadHostFile(devicepaths::ToHost(path));
    }
    std::u16string LastMessage() {
        // With no message yet this gives an empty text, as back() on an empty list is undefined.
        return host.messages().empty() ? u"" : host.messages().back().text;
    }

    int saveDialogs = 0;
};

TEST_F(CanvasSaveTest, TheButtonSavesAPalettePictureAsGifUnderANewName) {
    Open(u"\\pics\\pic.gif", true);
    Draw();
    AnswerSave([](SaveDialog& save) {
        EXPECT_EQ(save.folderIndex, 0);
        EXPECT_EQ(save.name, u"pic");
        // A palette picture has GIF at index 1 and BMP at index 2; a full-colour one has BMP at
        // index 1.
        EXPECT_EQ(save.formatIndex, 1);
        save.name = u"new";
    });
    PressSaveButton();
    ASSERT_EQ(saveDialogs, 1);
    EXPECT_EQ(LastMessage(), CanvasSave::kSaved);
    EXPECT_EQ(host.messages().back().buttons, MessageButtons::Ok);
    // Encoded from the picture in memory, so the file matches only if it holds the pen stroke as
    // well.
    EXPECT_EQ(FileBytes(u"\\pics\\new.gif"), Bytes(*EncodeGif(picture)));
    EXPECT_EQ(picture.path, u"\\pics\\new.gif");
    EXPECT_FALSE(dialog->state().modified);
    EXPECT_EQ(dialog->toolbar().state().tab, kTabFile);

    // The next dialog starts from the new name; closing asks nothing now.
    AnswerSave([](SaveDialog& save) {
        EXPECT_EQ(save.name, u"new");
        save.SelectFormat(2);
    });
    PressSaveButton();
    EXPECT_EQ(FileBytes(u"\\pics\\new.bmp"), Bytes(EncodeBmp(picture)));
    EXPECT_TRUE(dialog->CloseWithConfirmation());
    EXPECT_EQ(host.unexpectedQuestions(), 0);
}

TEST_F(CanvasSaveTest, ButtonAndKeyDifferInQualityRememberedQualityAndTheChangedMark) {
    struct Case {
        const char* what;
        bool byKey;
        int qualityIndex;
        int writtenLevel;
        int rememberedAfter;
        bool modifiedAfter;
    };
    // The quality index is the level minus 5: index 5 is level 10 and index 1 is level 6. The
    // button writes the chosen level, remembers it and clears the mark. The key writes level 8
    // whatever was chosen, leaves the remembered 7 alone and keeps the mark.
    const Case cases[] = {
        {"button at 10", false, 5, 10, 10, false},
        {"button at 6", false, 1, 6, 6, false},
        {"key at 10", true, 5, 8, 7, true},
        {"key at 5", true, 0, 8, 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set again for each case, because a button save changes it: after the first row it is 10,
        // and the next dialog would start at index 5 instead of 7 − 5 = 2.
        settings.jpegQuality = 7;
        Open(u"\\pics\\photo.jpg", false);
        Draw();
        AnswerSave([&](SaveDialog& save) {
            EXPECT_EQ(save.qualityIndex, 2);
            save.qualityIndex = c.qualityIndex;
        });
        if (c.byKey) {
            PressSaveKey();
        } else {
            PressSaveButton();
        }
        EXPECT_EQ(LastMessage(), CanvasSave::kSaved);
        std::vector<std::uint8_t> expected;
        ASSERT_TRUE(EncodeJpeg(picture, c.writtenLevel, expected));
        EXPECT_EQ(FileBytes(u"\\pics\\photo.jpg"), Bytes(expected));
        EXPECT_EQ(settings.jpegQuality, c.rememberedAfter);
        EXPECT_EQ(dialog->state().modified, c.modifiedAfter);
        EXPECT_EQ(picture.path, u"\\pics\\photo.jpg");
        // Dropped directly, not through CloseWithConfirmation, as the key cases end with the
        // picture still marked as changed.
        dialog.reset();
    }
}

// Saving keeps the undo history, and the unsaved mark follows the step that was saved: back at
// it there is nothing to save. After a save by the key no step counts as saved: the file holds
// none of the steps before, and the key keeps the mark as the handheld does.
TEST_F(CanvasSaveTest, TheUnsavedMarkFollowsTheSavedStepThroughTheHistory) {
    Open(u"\\pics\\pic.gif", true);
    Draw();
    AnswerSave([](SaveDialog&) {});
    PressSaveButton();
    ASSERT_EQ(LastMessage(), CanvasSave::kSaved);
    EXPECT_EQ(dialog->history().StepCount(), 1u);
    dialog->RunAction(KeyAction::FileMenu);  // closes the panel the button is on
    const auto modifiedAfter = [this](void (CanvasDialog::*move)()) {
        (dialog.get()->*move)();
        return dialog->state().modified;
    };
    // Two steps exist now and the first is the saved one. The moves below visit steps 1, 0, 1 and
    // 2, and the mark is clear only at step 1.
    Draw();
    EXPECT_FALSE(modifiedAfter(&CanvasDialog::StepBack));  // at the saved step
    EXPECT_TRUE(modifiedAfter(&CanvasDialog::StepBack));   // the picture as opened
    EXPECT_FALSE(modifiedAfter(&CanvasDialog::StepForward));
    EXPECT_TRUE(modifiedAfter(&CanvasDialog::StepForward));

    PressSaveKey();
    ASSERT_EQ(LastMessage(), CanvasSave::kSaved);
    EXPECT_TRUE(dialog->state().modified);
    // Step 1 was the saved step until the key replaced the file with step 2; now neither counts as
    // saved.
    EXPECT_TRUE(modifiedAfter(&CanvasDialog::StepBack));
    EXPECT_TRUE(modifiedAfter(&CanvasDialog::StepForward));
}

TEST_F(CanvasSaveTest, TheSecondFormatOfAFullColourPictureIsBmp) {
    Open(u"\\pics\\photo.jpg", false);
    AnswerSave([](SaveDialog& save) {
        ASSERT_EQ(save.formats().size(), 2u);
        save.SelectFormat(1);
    });
    PressSaveKey();
    EXPECT_EQ(FileBytes(u"\\pics\\photo.bmp"), Bytes(EncodeBmp(picture)));
    // A save by the key also moves the picture to the new file, though it leaves the changed mark
    // and the remembered quality alone.
    EXPECT_EQ(picture.path, u"\\pics\\photo.bmp");
}

TEST_F(CanvasSaveTest, CancelWritesNothing) {
    Open(u"\\pics\\pic.gif", true);
    Draw();
    const std::string before = FileBytes(u"\\pics\\pic.gif");
    // Registered on the host directly, because AnswerSave would confirm the dialog.
    host.OnDialog<SaveDialog>([](SaveDialog&) { return DialogResult::Cancel; });
    PressSaveButton();
    EXPECT_TRUE(host.messages().empty());
    EXPECT_EQ(FileBytes(u"\\pics\\pic.gif"), before);
    EXPECT_TRUE(dialog->state().modified);
}

TEST_F(CanvasSaveTest, AnotherFileOfTheNameIsReplacedOnlyWhenTheUserSaysYes) {
    // Plain text rather than a GIF, so a byte comparison shows at once whether the file was
    // touched.
    WriteHostFile(places.root() / "pics" / "other.gif", "someone else's picture");
    Open(u"\\pics\\pic.gif", true);
    Draw();
    AnswerSave([](SaveDialog& save) { save.name = u"other"; });

    host.QueueAnswer(MessageAnswer::No);
    PressSaveButton();
    // The question is the only message: after No, neither success nor failure is reported.
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages()[0].text, CanvasSave::kOverwrite);
    EXPECT_EQ(host.messages()[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(ReadHostFile(places.root() / "pics" / "other.gif"), "someone else's picture");
    EXPECT_EQ(picture.path, u"\\pics\\pic.gif");
    EXPECT_TRUE(dialog->state().modified);

    host.QueueAnswer(MessageAnswer::Yes);
    PressSaveButton();
    EXPECT_EQ(LastMessage(), CanvasSave::kSaved);
    EXPECT_EQ(FileBytes(u"\\pics\\other.gif"), Bytes(*EncodeGif(picture)));
    EXPECT_EQ(picture.path, u"\\pics\\other.gif");
}

TEST_F(CanvasSaveTest, ThePicturesOwnFileIsSavedWithoutAQuestion) {
    Open(u"\\pics\\pic.gif", true);
    Draw();
    AnswerSave([](SaveDialog&) {});
    PressSaveKey();
    // One message in all, the result, so no overwrite question came before it.
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(LastMessage(), CanvasSave::kSaved);
    EXPECT_EQ(FileBytes(u"\\pics\\pic.gif"), Bytes(*EncodeGif(picture)));
}

// Failed writes in every format the canvas saves: the old file, the path and the changed mark
// stay as they were.
struct FailedSaveCase {
    // Includes the dot, as it is appended to a bare file name.
    const char* extension;
    bool palette;
};

class FailedCanvasSave : public CanvasSaveTest,
                         public ::testing::WithParamInterface<FailedSaveCase> {
  protected:
    std::u16string PicturePath(const char* name) const {
        const std::string file = std::string(name) + GetParam().extension;
        // Widening char by char is enough for the ASCII names used here.
        return u"\\pics\\" + std::u16string(file.begin(), file.end());
    }
};

TEST_P(FailedCanvasSave, AFullDiskKeepsTheOldFileAndThePath) {
    const std::string old = std::string("old") + GetParam().extension;
    // 300 bytes, written before the 512-byte limit applies. They must survive whole, whereas
    // opening the file for writing in place would have truncated it before the limit was met.
    WriteHostFile(places.root() / "pics" / old, std::string(300, 'o'));
    Open(PicturePath("pic"), GetParam().palette);
    Draw();
    AnswerSave([](SaveDialog& save) { save.name = u"old"; });
    // The new name belongs to a file other than the picture's own, so the overwrite question comes
    // first and needs a Yes to get as far as writing.
    host.QueueAnswer(MessageAnswer::Yes);
    // Every format needs more than this: a GIF's colour table alone is larger.
    WithFileSizeLimit(512, [&] { PressSaveButton(); });
    EXPECT_EQ(saveDialogs, 1);
    EXPECT_EQ(LastMessage(), CanvasSave::kFailed);
    EXPECT_EQ(host.messages().back().buttons, MessageButtons::Ok);
    EXPECT_EQ(ReadHostFile(places.root() / "pics" / old), std::string(300, 'o'));
    EXPECT_EQ(picture.path, PicturePath("pic"));
    EXPECT_TRUE(dialog->state().modified);
}

TEST_P(FailedCanvasSave, AReadOnlyFolderKeepsTheOldFileAndThePath) {
    const fs::path folder = places.root() / "pics";
    Open(PicturePath("pic"), GetParam().palette);
    Draw();
    const std::string before = FileBytes(PicturePath("pic"));
    AnswerSave([](SaveDialog&) {});
    // Permissions do not stop root: the save runs as a user they stop.
    fs::permissions(places.top(), fs::perms(0755));
    fs::permissions(places.root(), fs::perms(0755));
    fs::permissions(folder, fs::perms(0555));
    // The file itself is writable by everyone, so only the folder's mode can stop the save.
    // Writing straight into the file would succeed and fail the comparison with `before`.
    fs::permissions(devicepaths::ToHost(PicturePath("pic")), fs::perms(0666));
    // Message, path and mark are judged inside the run and come back as one bool; an empty result
    // means that root could not be given up.
    const std::optional<bool> failedCleanly = RunWithoutRoot([&] {
        PressSaveButton();
        return LastMessage() == CanvasSave::kFailed && picture.path == PicturePath("pic") &&
               dialog->state().modified;
    });
    // Restored before the skip can return, since files in a folder without write permission cannot
    // be deleted.
    fs::permissions(folder, fs::perms(0755));
    if (!failedCleanly) GTEST_SKIP() << "cannot give up root here";
    EXPECT_TRUE(*failedCleanly);
    EXPECT_EQ(FileBytes(PicturePath("pic")), before);
    // Only the picture is in the folder: the failed save left no extra file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

// The name generator skips the dot, because test names may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Formats, FailedCanvasSave,
                         ::testing::Values(FailedSaveCase{".gif", true},
                                           FailedSaveCase{".jpg", false},
                                           FailedSaveCase{".bmp", false}),
                         [](const auto& info) { return std::string(info.param.extension + 1); });

}  // namespace
}  // namespace dorimo
