/*
 * Drives a browser window with keys, taps, menu commands and folder changes, and checks its file
 * list, its preview, the stored settings and what reaches the host and the front. A test writes
 * its files and settings first and then opens the browser, because opening fills the list. Time
 * stands still until the test advances the host's clock, so refreshes and animation steps can be
 * checked to the millisecond. Dialogs are answered by handlers set on the host before the command
 * that opens them, and posted messages wait until the test delivers them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <typeindex>

#include "BrowserFixtures.h"
#include "browser/BrowserMenu.h"
#include "browser/PasswordDialog.h"
#include "dialogs/ProgramPickerDialog.h"
#include "dialogs/RenameRulesDialog.h"
#include "dialogs/TargetFoldersDialog.h"
#include "imagefiles/EncryptedPicture.h"
#include "imagefiles/gif/GifTestFiles.h"
#include "picture/Raster.h"
#include "platform/DevicePaths.h"
#include "platform/Utf8.h"
#include "platform/VirtualKeyCodes.h"
#include "settings/SettingsFile.h"

namespace dorimo::testing {
namespace {

using vk::kDown, vk::kEnter, vk::kLeft, vk::kRight, vk::kUp;

using BrowserWindowTest = BrowserTest;

// The fill on opening happens at tick 0. The change at 1500 is far enough from it to refill at
// once; the ones at 1800 come only 300 ms after that fill and are merged into one delayed refill
// at 2501.
TEST_F(BrowserWindowTest, TwoChangesWithinASecondRefreshNowAndOnceMoreWhenTheSecondIsOver) {
    WritePicture("a.jpg");
    OpenBrowser();
    host.AdvanceClock(1500);
    WritePicture("b.jpg");
    browser->OnFolderChanged();  // more than 1000 ms after the fill: at once
    EXPECT_EQ(browser->lastFillTick(), 1500u);
    EXPECT_EQ(Names().size(), 2u);

    host.AdvanceClock(300);
    WritePicture("c.jpg");
    browser->OnFolderChanged();  // within the second: waits for its end
    browser->OnFolderChanged();  // and a third change adds no second wait
    EXPECT_EQ(Names().size(), 2u);
    // 1800 + 700 is 2500, exactly 1000 ms after the last fill. The gap must be greater than that,
    // so nothing happens yet.
    host.AdvanceClock(700);
    EXPECT_EQ(browser->lastFillTick(), 1500u);
    host.AdvanceClock(1);  // more than 1000 ms after the fill
    EXPECT_EQ(browser->lastFillTick(), 2501u);
    EXPECT_EQ(Names().size(), 3u);
    // No change is outstanding now, so a long wait must not bring another fill: the delayed
    // refresh runs once and does not repeat.
    host.AdvanceClock(5000);
    EXPECT_EQ(browser->lastFillTick(), 2501u);
}

// The fake front runs the canvas inside the key press, with IsActive false for as long as the
// callback lasts. A change that arrives then is only remembered, and the refill follows when the
// canvas returns.
TEST_F(BrowserWindowTest, AChangeWhileTheCanvasIsOpenRefreshesOnceOnReturn) {
    WritePicture("a.jpg");
    OpenBrowser();
    Select(u"a.jpg");
    std::uint64_t fillsWhileOpen = 0;
    front.onCanvas = [&](Picture&) {
        // Two seconds after the first fill the one-second limit no longer applies, so only the
        // open canvas can hold this refresh back.
        host.AdvanceClock(2000);
        WritePicture("b.jpg");
        browser->OnFolderChanged();
        fillsWhileOpen = browser->lastFillTick();
        EXPECT_TRUE(browser->refreshPending());
    };
    // The whole callback above runs within this call; when it returns, the canvas is closed and
    // the pending refresh is already done.
    ASSERT_TRUE(browser->KeyDown(kEnter));
    EXPECT_EQ(front.canvasRuns, 1);
    EXPECT_EQ(fillsWhileOpen, 0u);  // nothing refilled behind the canvas
    EXPECT_FALSE(browser->refreshPending());
    EXPECT_EQ(Names().size(), 2u);
    // The shown file stays selected and previewed; a second paint refills nothing.
    EXPECT_EQ(browser->selectedName(), u"a.jpg");
    EXPECT_TRUE(browser->previewPicture().IsLoaded());
    host.AdvanceClock(2000);
    browser->Paint();
    // The clock stands at 4000 here. 2000 is the tick at which the canvas returned, so the paint
    // has added no fill.
    EXPECT_EQ(browser->lastFillTick(), 2000u);
    // The canvas's settings reached the file.
    EXPECT_TRUE(std::filesystem::exists(SettingsFilePath()));
}

// Consumed means that KeyDown returns true, and it does so even when the key has no effect.
TEST_F(BrowserWindowTest, TheFiveKeysAreAlwaysConsumedAndOthersAreNot) {
    OpenBrowser();  // an empty folder, one folder: none of them can do anything
    for (int key : {kEnter, kLeft, kRight, kUp, kDown}) EXPECT_TRUE(browser->KeyDown(key)) << key;
    for (int key : {vk::kLetterA, vk::kEscape, vk::kSpace, vk::kF1})
        EXPECT_FALSE(browser->KeyDown(key)) << key;
    EXPECT_EQ(front.canvasRuns, 0);  // Enter with nothing shown
}

// The two pictures have different widths, 30 and 50, so the width of the preview tells which file
// was read.
TEST_F(BrowserWindowTest, UpAndDownWalkTheListAndPreviewEachFile) {
    WritePicture("a.gif", 30, 20);
    WritePicture("b.jpg", 50, 40);
    OpenBrowser();
    // Nothing is selected after opening, so the first Down lands on the first row.
    browser->KeyDown(kDown);
    EXPECT_EQ(browser->selectedName(), u"a.gif");
    EXPECT_EQ(browser->previewPicture().width(), 30);
    browser->KeyDown(kDown);
    EXPECT_EQ(browser->previewPicture().width(), 50);
    EXPECT_EQ(browser->currentPath(), u"\\My Documents\\b.jpg");
    browser->KeyDown(kDown);  // the last row: stays
    EXPECT_EQ(browser->selectedName(), u"b.jpg");
    browser->KeyDown(kUp);
    EXPECT_EQ(browser->selectedName(), u"a.gif");
    browser->KeyDown(kEnter);
    EXPECT_EQ(front.canvasRuns, 1);
}

// Folder "one" stays empty and "two" holds one file, so the names in the list show which folder
// was read.
TEST_F(BrowserWindowTest, LeftAndRightShowTheNeighbouringFolders) {
    Folder("one");
    Folder("two");
    WriteHostFile(places.root() / "two" / "x.jpg", "x");
    // The settings must be saved before the browser opens, or it would start with the default
    // folder.
    RegisterFolders({u"\\one\\", u"\\two\\"});
    OpenBrowser();
    browser->KeyDown(kLeft);  // already the first
    EXPECT_EQ(browser->folderIndex(), 0);
    browser->KeyDown(kRight);
    EXPECT_EQ(browser->folderIndex(), 1);
    EXPECT_EQ(Names(), std::vector<std::u16string>{u"x.jpg"});
    browser->KeyDown(kRight);  // already the last
    EXPECT_EQ(browser->folderIndex(), 1);
    browser->KeyDown(kLeft);
    EXPECT_TRUE(Names().empty());
}

// What running a command did, in the words of the cases below.
class MenuOutcome {
  public:
    // Takes the state before the command: counts of dialogs, messages and closes, the tick of the
    // last fill and the password. Construct it after the preparation and right before RunCommand,
    // or the preparation's own effects are counted too.
    MenuOutcome(const ScriptedHost& host, const BrowserWindow& browser)
        : host_(host),
          browser_(browser),
          dialogs_(host.dialogs().size()),
          messages_(host.messages().size()),
          closes_(host.PendingCloses()),
          fill_(browser.lastFillTick()),
          password_(browser.activePassword()) {}

    // Compares the present state with the one taken at construction and joins the differences with
    // commas. The order is fixed by the code here, not by the order of events: a dialog followed
    // by a refill reads "the target folders, the list read again".
    std::string Seen() const {
        std::string seen;
        const auto add = [&](const std::string& what) {
            seen += (seen.empty() ? "" : ", ") + what;
        };
        // The old count is also the index of the first new dialog, so each dialog opened since is
        // named, while messages and closes give one phrase however many there were.
        for (std::size_t d = dialogs_; d < host_.dialogs().size(); ++d) {
            add(NameOf(host_.dialogs()[d].model));
        }
        if (host_.messages().size() > messages_) add("a message");
        if (host_.PendingCloses() > closes_) add("a close");
        // A refill shows only as a different tick, so the clock must have moved since the previous
        // fill.
        if (browser_.lastFillTick() != fill_) add("the list read again");
        // Reported only if a password was set before the command; clearing an empty one leaves no
        // trace.
        if (!password_.empty() && browser_.activePassword().empty()) add("the password wiped");
        return seen;
    }

  private:
    // A dialog without a phrase here gives its type name, which matches no case, so the failure
    // output tells which dialog opened.
    static std::string NameOf(std::type_index model) {
        if (model == typeid(PasswordDialog)) return "the password dialog";
        if (model == typeid(ProgramPickerDialog)) return "the program dialog";
        if (model == typeid(RenameRulesDialog)) return "the rename rules";
        if (model == typeid(TargetFoldersDialog)) return "the target folders";
        return model.name();
    }

    // Both are references, because Seen reads the state after the command; the object must not
    // outlive the host or the browser.
    const ScriptedHost& host_;
    const BrowserWindow& browser_;
    std::size_t dialogs_, messages_, closes_;
    std::uint64_t fill_;
    // An own copy, so that clearing the browser's password leaves the earlier value here to
    // compare with.
    std::u16string password_;
};

// Each entry of the menu, known by the text the user reads, runs the command that text names.
TEST_F(BrowserWindowTest, EachMenuEntryDoesWhatItsTextSays) {
    // The keys are the full menu texts with their access keys, so a changed text fails the lookup
    // just as a new entry does.
    const std::map<std::u16string_view, std::string> cases = {
        {u"最新の情報に更新(&R)", "the list read again"},
        {u"パスワード入力(&P)", "the password dialog"},
        {u"パスワードクリア(&C)", "the password wiped"},
        {u"あばうと(&A)", "a message"},
        {u"終了(&X)", "a close"},
        {u"Openアプリ設定(&O)", "the program dialog"},
        {u"名前変更ルール(&N)", "the rename rules"},
        {u"対象フォルダ(&F)", "the target folders, the list read again"},
    };
    OpenBrowser();
    // Stays in force for the whole test: it answers the preparing password command in each round
    // as well as the password entry itself.
    host.OnDialog<PasswordDialog>([](PasswordDialog& dialog) {
        dialog.password = u"secret";
        return DialogResult::Ok;
    });
    std::set<std::u16string_view> met;
    for (const MenuPopup& popup : kBrowserMenu) {
        for (const MenuEntry& entry : popup.entries) {
            // The end mark closes the used part of a popup's entries; what lies behind it is not
            // looked at.
            if (entry.command == kMenuEnd) break;
            if (entry.command == 0) continue;  // a separator
            const std::u16string_view text = entry.text.Source();
            const auto expected = cases.find(text);
            ASSERT_NE(expected, cases.end()) << ToUtf8(text) << ": an entry no case knows";
            met.insert(text);
            browser->RunCommand(kCommandPassword);  // a password for the clearing to wipe
            // Without this step a refill would carry the same tick as the fill before it, and Seen
            // would miss it.
            host.AdvanceClock(100);
            const MenuOutcome outcome(host, *browser);
            browser->RunCommand(entry.command);
            EXPECT_EQ(outcome.Seen(), expected->second) << ToUtf8(text);
        }
    }
    // The lookup above catches an entry without a case; this count catches a case without an
    // entry.
    EXPECT_EQ(met.size(), cases.size());  // no entry has gone
    EXPECT_EQ(kBrowserMenu[0].title.Source(), u"メニュー");
    EXPECT_EQ(kBrowserMenu[1].title.Source(), u"設定");
}

// Exit only posts the close, so the front hears of it when the host delivers its messages and not
// during the command.
TEST_F(BrowserWindowTest, TheAboutBoxNamesTheProgramAndExitClosesOnceThePostArrives) {
    OpenBrowser();
    browser->RunCommand(kCommandAbout);
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_NE(host.messages()[0].text.find(u"Dorimo"), std::u16string::npos);
    EXPECT_NE(host.messages()[0].text.find(u"1.00"), std::u16string::npos);
    EXPECT_EQ(host.messages()[0].icon, MessageIcon::Program);
    browser->RunCommand(kCommandExit);
    EXPECT_EQ(front.closes, 0);  // posted
    host.DeliverPosted();
    EXPECT_EQ(front.closes, 1);
}

TEST_F(BrowserWindowTest, TheProgramCommandStoresTheChosenProgramAndSavesTheSettings) {
    OpenBrowser();
    std::u16string typed;
    // The handler holds typed by reference, so each later assignment changes what the next dialog
    // answers.
    host.OnDialog<ProgramPickerDialog>([&](ProgramPickerDialog& dialog) {
        EXPECT_EQ(dialog.programText, std::u16string(browser->settings().openWithProgram.View()));
        dialog.programText = typed;
        return DialogResult::Ok;
    });
    typed = u"/usr/bin/viewer";
    browser->RunCommand(kCommandOpenWithProgram);
    EXPECT_EQ(browser->settings().openWithProgram.View(), u"/usr/bin/viewer");
    // Read back into a fresh record, so the value must have reached the settings file and not just
    // the browser's memory.
    SettingsRecord saved;
    LoadSettings(saved);
    EXPECT_EQ(saved.openWithProgram.View(), browser->settings().openWithProgram.View());

    // The slash and 300 letters make 301 characters. The setting keeps the first 259 of them: a
    // text that is too long is cut, not refused.
    typed = u"/" + std::u16string(300, u'p');
    browser->RunCommand(kCommandOpenWithProgram);
    EXPECT_EQ(browser->settings().openWithProgram.View().size(), 259u);
}

// The picture is 70 wide and the notices are not, so the preview's width tells whether decryption
// worked. No file is selected again after the first time: a password command has to read the
// preview anew by itself.
TEST_F(BrowserWindowTest, AnEncryptedPictureShowsWithTheRightPasswordOnly) {
    WritePicture("a.jpg", 70, 50);
    Picture scratch;
    ASSERT_TRUE(Succeeded(EncryptPictureFile(scratch, u"\\My Documents\\a.jpg",
                                             u"\\My Documents\\a.jpg.enc", u"secret")));
    OpenBrowser();
    std::u16string typed = u"wrong";
    host.OnDialog<PasswordDialog>([&](PasswordDialog& dialog) {
        // The dialog opens with the password now in force: empty at first, then "wrong", then
        // "secret", and empty again after the clearing.
        EXPECT_EQ(dialog.password, std::u16string(browser->activePassword()));
        dialog.password = typed;
        return DialogResult::Ok;
    });
    Select(u"a.jpg.enc");
    EXPECT_TRUE(browser->previewPicture().IsLoaded());  // the notice "Password Encrypted"
    EXPECT_NE(browser->previewPicture().width(), 70);

    browser->RunCommand(kCommandPassword);
    EXPECT_EQ(browser->activePassword(), u"wrong");
    EXPECT_NE(browser->previewPicture().width(), 70);  // "Invalid Password"
    EXPECT_FALSE(browser->previewPicture().decrypted);

    typed = u"secret";
    browser->RunCommand(kCommandPassword);
    EXPECT_EQ(browser->previewPicture().width(), 70);
    EXPECT_TRUE(browser->previewPicture().decrypted);
    // After decryption the current path names the temporary copy in the runtime folder, not the
    // .enc file that is selected.
    EXPECT_EQ(browser->currentPath(), u"\\windows\\qkdr_tdec.dej");

    // Clearing takes effect on the shown file at once: the decrypted picture gives way to a
    // notice.
    browser->RunCommand(kCommandClearPassword);
    EXPECT_EQ(browser->activePassword(), u"");
    EXPECT_NE(browser->previewPicture().width(), 70);

    typed = std::u16string(20, u'p');  // the edit holds 13 characters
    browser->RunCommand(kCommandPassword);
    EXPECT_EQ(browser->activePassword().size(), PasswordDialog::kMaxLength);
}

// The message is itself a picture of 200 × 30, so the preview counts as loaded although the file
// was never decoded.
TEST_F(BrowserWindowTest, AnEncryptedNameOfNoKnownTypeShowsUnknownFileType) {
    WriteHostFile(Folder() / "a.png.enc", "x");
    OpenBrowser();
    Select(u"a.png.enc");
    EXPECT_TRUE(browser->previewPicture().IsLoaded());
    EXPECT_EQ(browser->previewPicture().width(), 200);
    EXPECT_EQ(browser->previewPicture().height(), 30);
}

// The reader only says what went wrong; the browser shows the library's words in their box, and
// the pane the message picture.
TEST_F(BrowserWindowTest, AFileThatCannotBeReadShowsTheLibrarysBoxAndFileLoadError) {
    // The text begins with "no", bytes 0x6e and 0x6f, which are the two values quoted in the
    // message below.
    WriteHostFile(Folder() / "bad.jpg", "not a jpeg");
    OpenBrowser();
    host.OnDialog<PasswordDialog>([](PasswordDialog&) { return DialogResult::Cancel; });
    Select(u"bad.jpg");
    EXPECT_TRUE(browser->previewPicture().IsLoaded());
    EXPECT_EQ(browser->previewPicture().width(), 200);
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages()[0].caption, u"JPEG Library Error");
    EXPECT_EQ(host.messages()[0].text, u"Not a JPEG file: starts with 0x6e 0x6f");
}

// Delays are given in hundredths of a second: 5 plays as 50 ms, while 0 and 1 are both raised to
// 100 ms. Each step is checked one millisecond before it is due and again when it is due.
TEST_F(BrowserWindowTest, AnAnimatedGifPlaysOnTheManualClock) {
    const std::vector<Rgb> palette = {{255, 0, 0}, {0, 0, 255}};
    const struct {
        int centiseconds;
        std::uint64_t stepMs;
    } cases[] = {{5, 50}, {0, 100}, {1, 100}};
    for (const auto& c : cases) {
        GifBuilder gif;
        gif.Header(4, 4, palette).GraphicControl(1, c.centiseconds, std::nullopt);
        // A graphic control block applies to the image after it, so the second delay is written
        // before the second image. The 16 bytes are the 4 × 4 palette indices: 0 makes a red
        // frame, 1 a blue one.
        gif.Image(0, 0, 4, 4, Bytes(16, 0)).GraphicControl(1, c.centiseconds, std::nullopt);
        gif.Image(0, 0, 4, 4, Bytes(16, 1)).Trailer();
        const std::string name = "anim" + std::to_string(c.centiseconds) + ".gif";
        WriteHostFile(Folder() / name, std::string(gif.bytes().begin(), gif.bytes().end()));
        // OpenBrowser builds the new window before it releases the old one, so without this both
        // would live on the same host for a moment.
        browser.reset();
        OpenBrowser();
        Select(std::u16string(name.begin(), name.end()));
        ASSERT_EQ(browser->previewPicture().frameCount, 2) << name;
        EXPECT_EQ(browser->previewPicture().currentFrame, 0);
        host.AdvanceClock(c.stepMs - 1);
        EXPECT_EQ(browser->previewPicture().currentFrame, 0) << name;
        host.AdvanceClock(1);
        EXPECT_EQ(browser->previewPicture().currentFrame, 1) << name;
        // With two frames, the step after the last one leads back to frame 0.
        host.AdvanceClock(c.stepMs);
        EXPECT_EQ(browser->previewPicture().currentFrame, 0) << name;
        browser->FillFileList();  // a fill ends the animation
        EXPECT_FALSE(host.HasTimer(*browser, BrowserWindow::kAnimationTimer));
    }
}

// A 600 × 400 animation in the 240 × 180 pane: every frame shown whole, scaled down.
TEST_F(BrowserWindowTest, AnAnimationLargerThanThePanePlaysScaledDown) {
    const std::vector<Rgb> palette = {{255, 0, 0}, {0, 0, 255}};
    GifBuilder gif;
    gif.Header(600, 400, palette).GraphicControl(1, 10, std::nullopt);
    gif.Image(0, 0, 600, 400, Bytes(600 * 400, 0)).GraphicControl(1, 10, std::nullopt);
    gif.Image(0, 0, 600, 400, Bytes(600 * 400, 1)).Trailer();
    WriteHostFile(Folder() / "big.gif", std::string(gif.bytes().begin(), gif.bytes().end()));
    OpenBrowser();
    Select(u"big.gif");
    // 600 × 400 is shown at a quarter of its size, 150 × 100, centred across the pane: (240 - 150)
    // / 2 is 45.
    const Rect place = browser->pane().Fit().PlaceOf({600, 400});
    ASSERT_EQ(place, (Rect{45, 0, 150, 100}));
    const auto shown = [&](int x, int y) { return ReadPixel(browser->pane().surface(), x, y); };
    // 60 rows down is below the information line, so the plain colour of the frame is seen there.
    EXPECT_EQ(shown(place.x + 75, place.y + 60), MakeColour(255, 0, 0));
    // One pixel left of the picture lies the grey of the empty pane.
    EXPECT_EQ(shown(place.x - 1, place.y + 60), 0x808080u);
    host.AdvanceClock(100);
    ASSERT_EQ(browser->previewPicture().currentFrame, 1);
    EXPECT_EQ(shown(place.x + 75, place.y + 60), MakeColour(0, 0, 255));
    // The last pixel of the scaled area is checked too, so a frame drawn only in part would fail.
    EXPECT_EQ(shown(place.x + place.w - 1, place.y + place.h - 1), MakeColour(0, 0, 255));
    // The information line stays over every frame.
    EXPECT_EQ(shown(place.x + place.w - 2, place.y + 5), MakeColour(0, 0, 255 / 4));
}

// Tap takes window coordinates, hence the pane's top is added. The tap has to fall inside the
// pane, not on its edge, and a picture has to be shown.
TEST_F(BrowserWindowTest, ATapInsideThePaneOpensTheCanvasWhenAPictureIsShown) {
    WritePicture("a.gif", 30, 20);
    OpenBrowser();
    Tap(100, kPaneTop + 20);  // nothing shown
    EXPECT_EQ(front.canvasRuns, 0);
    Select(u"a.gif");
    Tap(0, kPaneTop + 20);  // on the pane's edge
    EXPECT_EQ(front.canvasRuns, 0);
    // This check runs inside the canvas call; the count after the tap proves that it ran.
    front.onCanvas = [](Picture& picture) { EXPECT_EQ(picture.width(), 30); };
    Tap(100, kPaneTop + 20);
    EXPECT_EQ(front.canvasRuns, 1);
    EXPECT_TRUE(browser->previewPicture().IsLoaded());  // read again with its information line
}

// The copies are removed twice, on opening for what an earlier run left behind and on closing for
// what this one made.
TEST_F(BrowserWindowTest, ClosingStopsTheWatcherAndDeletesTheTemporaryCopies) {
    const auto runtime = devicepaths::RuntimeFolder();
    for (const char* name : {"qkdr_tdec.deg", "qkdr_tdec.dej", "qkdr_tdec.deb"}) {
        WriteHostFile(runtime / name, "left over");
    }
    Folder();
    OpenBrowser();
    for (const char* name : {"qkdr_tdec.deg", "qkdr_tdec.dej", "qkdr_tdec.deb"}) {
        EXPECT_FALSE(std::filesystem::exists(runtime / name)) << name;
        // Written again while the browser runs, so that the checks after Close have something to
        // find deleted.
        WriteHostFile(runtime / name, "made while running");
    }
    EXPECT_TRUE(browser->watcher().running());
    browser->Close();
    EXPECT_FALSE(browser->watcher().running());
    for (const char* name : {"qkdr_tdec.deg", "qkdr_tdec.dej", "qkdr_tdec.deb"}) {
        EXPECT_FALSE(std::filesystem::exists(runtime / name)) << name;
    }
    browser->Close();  // the second time nothing happens
    // A change reported after closing must be harmless and leave the list empty.
    browser->OnFolderChanged();
    EXPECT_TRUE(Names().empty());
}

}  // namespace
}  // namespace dorimo::testing
