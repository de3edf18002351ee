// The icon bar's commands end to end in the browser window on the offscreen platform, answered
// through the real dialog views as a user would.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <string>

#include "browser/BrowserMenu.h"
#include "browser/IconBar.h"
#include "imagefiles/gif/GifWriter.h"
#include "platform/CodePage.h"
#include "platform/Utf8.h"
#include "qt/dorimo/BrowserDialogs.h"
#include "qt/dorimo/BrowserMainWindow.h"
#include "qt/dorimo/CanvasDialogViews.h"
#include "qt/dorimo/CanvasWindow.h"
#include "qt/dorimo/CommentDialogView.h"
#include "qt/dorimo/FileCommandDialogViews.h"
#include "qt/dorimo/RenameRulesDialogView.h"
#include "qt/dorimo/SmallFileDialogViews.h"
#include "qt/dorimo/TargetFoldersDialogView.h"
#include "qt/support/ModalScript.h"
#include "qt/support/QtTestApplication.h"
#include "settings/SettingsFile.h"
#include "support/TestPlaces.h"
#include "support/TinyGif.h"

namespace dorimo {
namespace {

namespace fs = std::filesystem;

// Plays a user at the browser window: it clicks file rows, taps icon cells in the preview and
// answers the dialogs that open, then checks the files on disk and the browser's state. The
// fixture prepares the folders, the settings and one GIF before it creates the window. Dialogs are
// answered by steps handed to a ModalScript beforehand, since the call that opens a modal dialog
// does not return until the dialog is closed. In the long first test each command works on what
// the one before it left, so its blocks cannot be reordered.
const auto* const kQtApplication = qttest::AddQtApplication("dorimo_browser_command_tests");

// The comment blocks of a GIF as giflib reads them, joined.
std::string CommentByGiflib(const fs::path& file) {
    // Failures come back as values that cannot equal an expected comment: "(not a GIF)" if the
    // file does not open, an empty string if it opens but cannot be decoded.
    int error = 0;
    GifFileType* gif = DGifOpenFileName(file.c_str(), &error);
    if (gif == nullptr) return "(not a GIF)";
    std::string comment;
    if (DGifSlurp(gif) == GIF_OK) {
        // giflib keeps the extension blocks that precede an image with that image, and those after
        // the last image with the file itself, so both places are searched.
        const auto take = [&comment](const ExtensionBlock* blocks, int count) {
            for (int i = 0; i < count; ++i) {
                if (blocks[i].Function == COMMENT_EXT_FUNC_CODE) {
                    // The block's bytes have no terminating zero; ByteCount gives their length.
                    comment.append(reinterpret_cast<const char*>(blocks[i].Bytes),
                                   static_cast<std::size_t>(blocks[i].ByteCount));
                }
            }
        };
        take(gif->ExtensionBlocks, gif->ExtensionBlockCount);
        for (int i = 0; i < gif->ImageCount; ++i) {
            take(gif->SavedImages[i].ExtensionBlocks, gif->SavedImages[i].ExtensionBlockCount);
        }
    }
    // Closing frees the blocks, but the comment is already a copy.
    DGifCloseFile(gif, &error);
    return comment;
}

// Accepts a dialog view once the step that found it has returned.
void AcceptLater(QDialog& view) {
    // A zero timer fires when control is back in the event loop, so the step can finish with the
    // view first. With the view as context object, the timer is dropped if the view is destroyed
    // before that.
    QTimer::singleShot(0, &view, [&view] { view.accept(); });
}

// A 300 × 240 GIF, the size of the first default rename rule, in "\My Documents\", with "\Other\"
// registered as the second folder.
class BrowserFileCommandsWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The views are registered before the window exists, so that its commands open the real
        // dialogs.
        RegisterBrowserDialogs();
        RegisterCanvasDialogViews();
        RegisterFileCommandDialogViews();
        fs::create_directories(places.root() / "My Documents");
        fs::create_directories(places.root() / "Other");
        SettingsRecord record;
        ResetToDefaults(record);
        // folders[0] keeps its default; only the second entry is set, and the count must cover it.
        record.folderCount = 2;
        record.folders[1].Assign(u"\\Other\\");
        // SaveSettings returns something that tests true on failure, hence ASSERT_FALSE.
        ASSERT_FALSE(SaveSettings(record));
        Picture picture;
        ASSERT_TRUE(picture.CreateSurface(300, 240));
        // The two entries are the colours painted below: 0x14A014 is 20, 160, 20 and 0xF0F0F0 is
        // 240, 240, 240. The left 150 columns get the first, the right 150 the second.
        picture.paletteCount = 2;
        picture.palette[0] = {20, 160, 20};
        picture.palette[1] = {240, 240, 240};
        for (int y = 0; y < 240; ++y) {
            for (int x = 0; x < 300; ++x) picture.WritePixel(x, y, x < 150 ? 0x14A014 : 0xF0F0F0);
        }
        ASSERT_TRUE(WriteGifFile(picture, u"\\My Documents\\photo.gif"));

        // Created last, so that the window starts with the saved folders and finds photo.gif in
        // its list.
        window = std::make_unique<BrowserMainWindow>();
        window->resize(240, 320);
        window->show();
        // The row and icon positions used for clicks are wanted from a window that is laid out and
        // shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    BrowserWindow& browser() { return window->browser(); }
    std::vector<std::u16string> Names() {
        std::vector<std::u16string> names;
        // Kept in list order, because ClickRow uses a name's index as its row in the view.
        for (const auto& item : browser().fileList().items()) names.push_back(item.name);
        return names;
    }
    void ClickRow(const std::u16string& name) {
        const auto names = Names();
        const auto found = std::find(names.begin(), names.end(), name);
        // These assertions leave only ClickRow; the calling test goes on with the failure
        // recorded.
        ASSERT_NE(found, names.end()) << ToUtf8(name);
        QTableView& view = window->fileView();
        const QRect row = view.visualRect(view.model()->index(int(found - names.begin()), 0));
        // visualRect is given in viewport coordinates, so the click must go to the viewport and
        // not to the view.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, row.center());
        ASSERT_EQ(browser().selectedName(), name);
    }
    void TapIcon(int icon) {
        // The icons are cells inside the preview widget, not buttons, so a tap is a click on the
        // middle of the cell.
        const Rect cell = browser().pane().bar().CellOf(icon);
        QTest::mouseClick(&window->preview(), Qt::LeftButton, {},
                          QPoint(cell.x + cell.w / 2, cell.y + cell.h / 2));
    }
    fs::path HostFile(const std::string& folder, const std::u16string& name) {
        return places.root() / folder / fs::path(name);
    }

    TestPlaces places;
    // Members are destroyed in reverse order, so the window goes before the places it works in.
    std::unique_ptr<BrowserMainWindow> window;
};

TEST_F(BrowserFileCommandsWindowTest, RenameMoveCopyEncryptCommentPrintAndANewPictureOnTheCanvas) {
    const QString yes = QString::fromUtf16(u"はい");
    ClickRow(u"photo.gif");

    // NAME: the first rule's pattern with the file's creation time, taken as proposed.
    QString proposed;
    {
        qttest::ModalScript script;
        script.Then<RenameDialogView>([&](RenameDialogView& view) {
            // Copied out, because the text is checked after the dialog has closed.
            proposed = view.nameEdit()->text();
            AcceptLater(view);
        });
        TapIcon(kIconName);
    }
    // The middle depends on the file's creation time, so only the fixed prefix and the suffix are
    // checked.
    ASSERT_TRUE(proposed.startsWith("B7_") && proposed.endsWith(".gif")) << proposed.toStdString();
    const std::u16string renamed = proposed.toStdU16String();
    EXPECT_EQ(browser().selectedName(), renamed);
    EXPECT_TRUE(fs::exists(HostFile("My Documents", renamed)));

    // MOVE to "\Other\", then follow it there.
    {
        qttest::ModalScript script;
        script.Then<MoveDialogView>([](MoveDialogView& view) {
            // The two folders saved in SetUp; index 1 is "\Other\".
            EXPECT_EQ(view.folderList()->count(), 2);
            view.folderList()->setCurrentIndex(1);
            AcceptLater(view);
        });
        TapIcon(kIconMove);
    }
    // The GIF was the only file here, so moving it empties the list and the preview with it.
    EXPECT_TRUE(Names().empty());
    EXPECT_FALSE(browser().previewPicture().IsLoaded());
    ASSERT_TRUE(fs::exists(HostFile("Other", renamed)));
    // The signal is emitted by hand because QComboBox sends activated only for a user's choice,
    // not when the index is set from code.
    emit window->folderBox().activated(1);
    ClickRow(renamed);

    // JPG: a JPEG copy beside it; the GIF stays selected.
    const std::u16string stem = renamed.substr(0, renamed.find(u'.'));
    {
        qttest::ModalScript script;
        // Two messages come in turn, first the question and then the report that the copy was
        // saved.
        script.ThenMessage(QString::fromUtf16(u"Jpeg形式でコピーを作成しますか？"), yes);
        script.ThenMessage(QString::fromUtf16(u"Jpeg形式でコピーを保存しました"), "OK");
        TapIcon(kIconJpeg);
    }
    EXPECT_TRUE(fs::exists(HostFile("Other", stem + u".jpg")));
    EXPECT_EQ(browser().selectedName(), renamed);

    // LOCK under the password typed into the password dialog, and back.
    {
        qttest::ModalScript script;
        // Found as a plain QDialog, so its parts are reached by the edit's object name and the
        // box's standard OK button.
        script.Then<QDialog>([](QDialog& dialog) {
            auto* edit = dialog.findChild<QLineEdit*>("password");
            ASSERT_NE(edit, nullptr);
            QTest::keyClicks(edit, "himitsu");
            dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        // Entered once, the password serves both taps on LOCK below; neither of them expects to be
        // asked for it.
        window->commandAction(kCommandPassword)->trigger();
    }
    {
        qttest::ModalScript script;
        script.ThenMessage(QString::fromUtf16(u"ファイルを暗号化しますか？"), yes);
        TapIcon(kIconLock);
    }
    // ".enc" goes after the whole name, as in "a.gif.enc", so unlocking gets the old name back by
    // dropping it.
    EXPECT_EQ(browser().selectedName(), renamed + u".enc");
    // The preview still shows the picture, decrypted from the locked file, while the plain file is
    // gone from the folder.
    EXPECT_TRUE(browser().previewPicture().decrypted);
    EXPECT_FALSE(fs::exists(HostFile("Other", renamed)));
    {
        qttest::ModalScript script;
        script.ThenMessage(QString::fromUtf16(u"ファイルの暗号化を解除しますか？"), yes);
        // The same icon unlocks when the selected file is an encrypted one.
        TapIcon(kIconLock);
    }
    EXPECT_EQ(browser().selectedName(), renamed);
    EXPECT_FALSE(fs::exists(HostFile("Other", renamed + u".enc")));
    EXPECT_EQ(browser().previewPicture().kind, PictureKind::Gif);

    // MEMO: the comment written in CP932, as giflib reads it back.
    const std::u16string memo = u"ブラウザのメモ";
    {
        qttest::ModalScript script;
        script.Then<CommentDialogView>([&memo](CommentDialogView& view) {
            // The comment written with the GIF in SetUp is offered for editing, so it has come
            // through the move, the locking and the unlocking.
            EXPECT_EQ(view.commentEdit()->toPlainText(), QString(kGifWriterComment));
            view.commentEdit()->setPlainText(QString::fromStdU16String(memo));
            AcceptLater(view);
        });
        TapIcon(kIconMemo);
    }
    // Compared as bytes: WideToMultiByte gives the code page form that the file should hold.
    EXPECT_EQ(CommentByGiflib(HostFile("Other", renamed)), WideToMultiByte(memo));
    EXPECT_EQ(browser().selectedName(), renamed);

    // PRINT: Qt's print preview over a copy, the browser's picture released meanwhile.
    {
        qttest::ModalScript script;
        script.Then<QPrintPreviewDialog>([this](QPrintPreviewDialog& dialog) {
            // The surface has to be gone while the preview is open; the checks after the tap show
            // that the picture is back once the dialog is rejected.
            EXPECT_FALSE(browser().previewPicture().HasSurface());
            dialog.reject();
        });
        TapIcon(kIconPrint);
    }
    EXPECT_TRUE(browser().previewPicture().IsLoaded());
    EXPECT_EQ(browser().previewPicture().width(), 300);
    EXPECT_EQ(browser().selectedName(), renamed);

    // NEW: 240 × 320 proposed and taken; the new picture is selected and opens on the canvas.
    {
        qttest::ModalScript script;
        script.Then<NewPictureDialogView>([](NewPictureDialogView& view) {
            EXPECT_EQ(view.widthBox()->currentText(), QStringLiteral("240"));
            EXPECT_EQ(view.heightBox()->currentText(), QStringLiteral("320"));
            AcceptLater(view);
        });
        TapIcon(kIconNew);
    }
    const std::u16string created(browser().selectedName());
    // A JPEG copy already lies in this folder, so the suffix alone would not prove that a new
    // picture was made and selected.
    ASSERT_TRUE(created.ends_with(u".jpg") && created != stem + u".jpg") << ToUtf8(created);
    EXPECT_TRUE(fs::exists(HostFile("Other", created)));
    // The canvas works on the browser's own picture.
    QSize onCanvas;
    std::u16string canvasPath;
    // Set before the key press that opens the canvas. The callback notes what is shown and then
    // closes the canvas, so the values are ready when keyClick returns.
    window->SetCanvasShown([&](QMainWindow& shown) {
        const Picture& picture = browser().previewPicture();
        onCanvas = QSize(picture.width(), picture.height());
        canvasPath = picture.path;
        // The window arrives as a QMainWindow; the cast relies on it being a CanvasWindow.
        static_cast<CanvasWindow&>(shown).closeAction()->trigger();
    });
    QTest::keyClick(&window->fileView(), Qt::Key_Return);
    EXPECT_EQ(onCanvas, QSize(240, 320));
    // The path is in the program's own form, with backslashes and from the device's root, not the
    // host path.
    EXPECT_EQ(canvasPath, u"\\Other\\" + created);
    window->close();
}

// The settings menu's rename rules and target folders: what their views did is kept, and used.
TEST_F(BrowserFileCommandsWindowTest, TheRulesAndFoldersOfTheSettingsMenuAreKeptAndUsed) {
    {
        qttest::ModalScript script;
        script.Then<RenameRulesDialogView>([](RenameRulesDialogView& view) {
            view.patternEdit()->setText(QStringLiteral("G_%y"));
            // 300 × 240 is the size of photo.gif and of the first default rule too, so a proposal
            // starting with "G_" shows that the added rule was applied.
            view.widthEdit()->setText(QStringLiteral("300"));
            view.heightEdit()->setText(QStringLiteral("240"));
            view.addButton()->click();
            AcceptLater(view);
        });
        window->commandAction(kCommandRenameRules)->trigger();
    }
    ClickRow(u"photo.gif");
    QString proposed;
    {
        qttest::ModalScript script;
        script.Then<RenameDialogView>([&proposed](RenameDialogView& view) {
            proposed = view.nameEdit()->text();
            // Only the proposal is wanted; rejecting leaves photo.gif under its name.
            view.reject();
        });
        TapIcon(kIconName);
    }
    // "G_20" shows that %y was replaced, since the bare pattern would give "G_%y".
    EXPECT_TRUE(proposed.startsWith("G_20") && proposed.endsWith(".gif")) << proposed.toStdString();

    // Made before the folder dialog opens, so that it can be offered as a candidate.
    fs::create_directories(places.root() / "Third");
    {
        qttest::ModalScript script;
        script.Then<TargetFoldersDialogView>([](TargetFoldersDialogView& view) {
            // The list is not searched until it is enabled; qWaitFor keeps the event loop running
            // meanwhile.
            ASSERT_TRUE(QTest::qWaitFor([&view] { return view.candidateList()->isEnabled(); }));
            const auto found =
                view.candidateList()->findItems(QStringLiteral("\\Third\\"), Qt::MatchExactly);
            // Exactly one match: the folder is neither missing nor offered twice, and found[0]
            // exists.
            ASSERT_EQ(found.size(), 1);
            view.candidateList()->setCurrentItem(found[0]);
            view.registerButton()->click();
            AcceptLater(view);
        });
        window->commandAction(kCommandTargetFolders)->trigger();
    }
    // The two folders from SetUp plus the registered one, which comes last at index 2.
    ASSERT_EQ(window->folderBox().count(), 3);
    EXPECT_EQ(window->folderBox().itemText(2), QStringLiteral("\\Third\\"));
    // Read into a fresh record, so the checks see what was saved and not what the window holds in
    // memory.
    SettingsRecord saved;
    LoadSettings(saved);
    EXPECT_EQ(saved.folderCount, 3);
    EXPECT_EQ(saved.UsedRenameRules().back().namePattern.View(), u"G_%y");
}

// A name that is not UTF-8 shows its byte as "\xFF" in the list and the rename dialog, and the
// file it names is the one renamed; its twin, whose name reads alike with U+FFFD, stays.
TEST_F(BrowserFileCommandsWindowTest, ANameThatIsNotUtf8IsShownEscapedAndRenamedAsItself) {
    const fs::path folder = places.root() / "My Documents";
    // These bytes are U+FFFD in UTF-8, a valid name that a lossy reading of "x\xFF.gif" would also
    // give.
    const std::string twin = "x\xEF\xBF\xBD.gif";
    WriteHostFile(folder / "x\xFF.gif", kTinyGif);  // 1 × 1: no rule renames it
    // The text is no picture; it marks the file, so that the last check can tell it was not
    // touched or replaced.
    WriteHostFile(folder / twin, "the twin");
    // Reads the folder again at once, so the test need not wait for the watcher to notice the new
    // files.
    window->browser().FillFileList();
    QStringList shown;
    for (int row = 0; row < window->fileView().model()->rowCount(); ++row) {
        // The display text is read because it differs from the item's name: the name holds the
        // single unit 0xDCFF where the list shows the four characters \xFF.
        shown << window->fileView().model()->index(row, 0).data().toString();
    }
    EXPECT_TRUE(shown.contains(QStringLiteral("x\\xFF.gif"))) << shown.join(' ').toStdString();
    // Selection goes by the wide form that FromHostName gives, not by the escaped text on screen.
    ClickRow(FromHostName("x\xFF.gif"));
    QString proposed;
    {
        qttest::ModalScript script;
        script.Then<RenameDialogView>([&proposed](RenameDialogView& view) {
            proposed = view.nameEdit()->text();
            view.nameEdit()->setText(QStringLiteral("plain.gif"));
            AcceptLater(view);
        });
        TapIcon(kIconName);
    }
    EXPECT_EQ(proposed, QStringLiteral("x\\xFF.gif"));
    // On disk the single byte counts: the file with 0xFF is gone, "plain.gif" is there, and the
    // twin still has its own content.
    EXPECT_FALSE(fs::exists(folder / "x\xFF.gif"));
    EXPECT_TRUE(fs::exists(folder / "plain.gif"));
    EXPECT_EQ(ReadHostFile(folder / twin), "the twin");
}

// The rename through NAME reaches the list of another browser window through its folder watcher.
TEST_F(BrowserFileCommandsWindowTest, ARenamedFileAppearsInAnotherWindowThroughItsWatcher) {
    // Opened before the rename, so its list starts with the old name and has to be brought up to
    // date.
    BrowserMainWindow other;
    other.resize(240, 320);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    ClickRow(u"photo.gif");
    {
        qttest::ModalScript script;
        script.Then<RenameDialogView>([](RenameDialogView& view) {
            view.nameEdit()->setText(QStringLiteral("renamed.gif"));
            AcceptLater(view);
        });
        TapIcon(kIconName);
    }
    // Reads the list anew on each call, as the wait below calls it repeatedly.
    const auto otherNames = [&other] {
        std::vector<std::u16string> names;
        for (const auto& item : other.browser().fileList().items()) names.push_back(item.name);
        return names;
    };
    // qWaitFor runs the event loop, which lets the watcher's notice arrive, for up to 10 seconds.
    // The whole list is compared, so the old name must have gone as well.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return otherNames() == std::vector<std::u16string>{u"renamed.gif"}; }, 10000));
    other.close();
}

}  // namespace
}  // namespace dorimo
