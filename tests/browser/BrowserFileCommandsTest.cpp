#include "browser/BrowserFileCommands.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>

#include "BrowserFixtures.h"
#include "browser/BrowserMenu.h"
#include "browser/IconBar.h"
#include "browser/PasswordDialog.h"
#include "dialogs/CommentDialog.h"
#include "dialogs/MoveDialog.h"
#include "dialogs/NewPictureDialog.h"
#include "dialogs/RenameDialog.h"
#include "dialogs/RenameRulesDialog.h"
#include "dialogs/TargetFoldersDialog.h"
#include "filecommands/FileCommands.h"
#include "filecommands/PictureCommands.h"
#include "imagefiles/EncryptedPicture.h"
#include "imagefiles/PictureInfo.h"
#include "mail/SendMailDialog.h"
#include "platform/DevicePaths.h"
#include "platform/Files.h"
#include "platform/Utf8.h"
#include "settings/SettingsFile.h"
#include "support/CaseNames.h"
#include "support/Waits.h"

namespace dorimo::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// No connection can be dialled: the send-mail dialog is only opened and closed here.
class NoDialup final : public Dialup {
  public:
    std::optional<std::vector<std::u16string>> Entries() override { return std::nullopt; }
    std::optional<std::vector<std::u16string>> ActiveConnections() override { return std::nullopt; }
    bool Dial(const std::u16string&) override { return false; }
    void HangUp(const std::u16string&) override {}
};

// Declared ahead because the callbacks of IconCase take the fixture by reference, while the
// fixture itself returns a vector of IconCase.
class BrowserFileCommandsTest;

// A command from the icon bar on a selection: what the user answers, then the selection it
// leaves (shown in the preview when not empty; nothing: `check` looks), the list's names in
// order of name, and what else the command must have done.
struct IconCase {
    // The text before the colon becomes the test's name, so it must differ from row to row.
    const char* what;
    int icon;
    // Empty when the command needs no selection, as for NEW.
    std::u16string selected;
    // Runs between the selection and the tap; may be left empty when the command asks nothing.
    std::function<void(BrowserFileCommandsTest&)> answer;
    // An empty string is a check too: no row selected and no picture loaded.
    std::optional<std::u16string> selectedAfter;
    // Empty skips the comparison, so a row cannot use it to demand an empty list.
    std::vector<std::u16string> namesAfter;
    // Runs after the selection and the names have been compared; may be empty.
    std::function<void(BrowserFileCommandsTest&)> check;
};

// "\My Documents\" with a.gif (60 × 40), x.jpg (300 × 240, which the default rules rename) and
// b.bmp, "\Other\" registered second, and stand-in programs that write their arguments to a file.
class BrowserFileCommandsTest : public BrowserTest {
  public:
    // Public and static because the test instantiation calls it from outside the class, with no
    // fixture at hand.
    static std::vector<IconCase> Cases();

  protected:
    // The order matters: the files, folders and PATH are in place before the browser opens, and
    // the commands are built on the open browser before its icons are routed to them.
    void SetUp() override {
        WritePicture("a.gif");
        WritePicture("x.jpg", 300, 240);
        WritePicture("b.bmp");
        Folder("Other");
        RegisterFolders({u"\\My Documents\\", u"\\Other\\"});
        const fs::path bin = places.top() / "bin";
        fs::create_directories(bin);
        // One program plays the user's choice for OPEN, the other is found by BEAM under its real
        // name.
        for (const char* name : {"stand-in", "bluetooth-sendto"}) {
            const std::string got = (places.top() / name).string() + ".got";
            // The script writes the number of its arguments, then each on a line of its own. It
            // writes to a ".tmp" file and renames it, so that a test waiting for the ".got" file
            // never reads half of it.
            WriteHostFile(bin / name, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + got +
                                          ".tmp'\nmv '" + got + ".tmp' '" + got + "'\n");
            // Without the execute bit the scripts could not be started.
            fs::permissions(bin / name, fs::perms(0755));
        }
        places.SetEnvironment("PATH", bin.string() + ":/usr/bin:/bin");
        OpenBrowser();
        commands = std::make_unique<BrowserFileCommands>(*browser, front, dialup);
        browser->SetIconCommands([this](int icon) { commands->Run(icon); });
    }
    // What a stand-in program was started with, once it has written it.
    std::string Received(const std::string& program) {
        // The program is a process of its own and may still be running when the tap returns. When
        // its file never comes, the empty string makes the caller's comparison fail.
        const fs::path got = places.top() / (program + ".got");
        return WaitForFile(got) ? ReadHostFile(got) : "";
    }
    // An empty name gives the folder itself, which the test of protected files uses to set the
    // folder's mode.
    fs::path HostFile(const std::string& name) { return places.root() / "My Documents" / name; }
    // Sorted by code unit, so that expectations do not depend on the order the list shows.
    std::vector<std::u16string> SortedNames() const {
        auto names = Names();
        std::sort(names.begin(), names.end());
        return names;
    }
    // Sets the password as a user does, through the menu command and its dialog, which therefore
    // counts among the host's dialogs. The view is copied into the callback, which then owns its
    // text.
    void SetPassword(std::u16string_view password) {
        host.OnDialog<PasswordDialog>([password = std::u16string(password)](PasswordDialog& d) {
            d.password = password;
            return DialogResult::Ok;
        });
        browser->RunCommand(kCommandPassword);
    }
    // Nothing was asked that the test did not answer.
    void ExpectEveryAnswerTaken() {
        // This works in both directions: an answer left in the queue fails the test just as an
        // unanswered question does, so a command that skips its confirmation is noticed.
        EXPECT_EQ(host.PendingAnswers(), 0u);
        EXPECT_EQ(host.unexpectedQuestions(), 0);
        EXPECT_EQ(host.unhandledDialogs(), 0);
    }

    // Declared before `commands`, which is built with it, and so destroyed after it.
    NoDialup dialup;
    std::unique_ptr<BrowserFileCommands> commands;
    // What the NAME dialog proposed: written by a row's answer and read by its check, which have
    // only the fixture in common.
    std::u16string proposed;
};

// The rows are built before any test runs, so they hold plain data and callbacks that get the
// fixture later. Writing the callbacks inside a member function lets them use the fixture's
// protected members.
std::vector<IconCase> BrowserFileCommandsTest::Cases() {
    // The three pictures of SetUp, for rows that must leave the list as it was.
    const std::vector<std::u16string> before = {u"a.gif", u"b.bmp", u"x.jpg"};
    return {
        {"DEL answered Yes: the file goes to the Trash and nothing is shown",
         kIconDelete,
         u"x.jpg",
         [](auto& t) { t.host.QueueAnswer(MessageAnswer::Yes); },
         u"",
         {u"a.gif", u"b.bmp"},
         [](auto& t) { EXPECT_TRUE(fs::exists(t.places.data() / "Trash" / "files" / "x.jpg")); }},
        {"DEL answered No: nothing changes",
         kIconDelete,
         u"x.jpg",
         [](auto& t) { t.host.QueueAnswer(MessageAnswer::No); },
         u"x.jpg",
         before,
         {}},
        {"NAME: the rule's proposal; the typed name selected and shown",
         kIconName,
         u"x.jpg",
         [](auto& t) {
             // The type of `t` is deduced, so `template` is needed for the `<` to be read as the
             // start of a template argument.
             t.host.template OnDialog<RenameDialog>([&t](RenameDialog& dialog) {
                 // The same field holds the proposal and the answer, so the proposal is kept
                 // before it is overwritten.
                 t.proposed = dialog.newName;
                 dialog.newName = u"renamed.jpg";
                 return DialogResult::Ok;
             });
         },
         u"renamed.jpg",
         {u"a.gif", u"b.bmp", u"renamed.jpg"},
         [](auto& t) {
             EXPECT_TRUE(t.proposed.starts_with(u"B7_") && t.proposed.ends_with(u".jpg"))
                 << ToUtf8(t.proposed);
         }},
        {"NAME onto another file: refused, list and selection unchanged", kIconName, u"x.jpg",
         [](auto& t) {
             // SetUp has already put a file of this name in the folder.
             t.host.template OnDialog<RenameDialog>([](RenameDialog& dialog) {
                 dialog.newName = u"a.gif";
                 return DialogResult::Ok;
             });
         },
         u"x.jpg", before,
         [](auto& t) { EXPECT_EQ(t.host.messages().back().text, kRenameFailed); }},
        {"MOVE to the second folder: gone from the list, nothing shown",
         kIconMove,
         u"x.jpg",
         [](auto& t) {
             t.host.template OnDialog<MoveDialog>([](MoveDialog& dialog) {
                 // The dialog must open on the folder shown, index 0; index 1 is "\Other\",
                 // registered second.
                 EXPECT_EQ(dialog.folderChoice, 0);
                 dialog.folderChoice = 1;
                 return DialogResult::Ok;
             });
         },
         u"",
         {u"a.gif", u"b.bmp"},
         [](auto& t) { EXPECT_TRUE(fs::exists(t.places.root() / "Other" / "x.jpg")); }},
        {"JPG on a BMP: the copy next to it with its times, the BMP still selected",
         kIconJpeg,
         u"b.bmp",
         [](auto& t) { t.host.QueueAnswer(MessageAnswer::Yes); },
         u"b.bmp",
         {u"a.gif", u"b.bmp", u"b.jpg", u"x.jpg"},
         [](auto& t) {
             EXPECT_EQ(t.host.messages().back().text, kJpegCopyDone);
             // A copy that kept its own time of writing would be later than the BMP.
             EXPECT_EQ(GetFileTimes(u"\\My Documents\\b.jpg")->lastWrite,
                       GetFileTimes(u"\\My Documents\\b.bmp")->lastWrite);
         }},
        {"LOCK: the encrypted file selected and shown through its copy",
         kIconLock,
         u"x.jpg",
         [](auto& t) {
             // The password dialog opens and closes right here, with x.jpg already selected; only
             // the Yes below waits for the tap on LOCK.
             t.SetPassword(u"secret");
             t.host.QueueAnswer(MessageAnswer::Yes);
         },
         u"x.jpg.enc",
         {u"a.gif", u"b.bmp", u"x.jpg.enc"},
         [](auto& t) {
             // The flag tells that the preview came through deciphering, and the width of 300 that
             // it is x.jpg, not another picture.
             EXPECT_TRUE(t.browser->previewPicture().decrypted);
             EXPECT_EQ(t.browser->previewPicture().width(), 300);
         }},
        {"MAIL: the dialog on the file; its settings kept whatever ended it", kIconMail, u"x.jpg",
         [](auto& t) {
             // Set in the browser's settings first, so that the dialog can be seen to start from
             // them.
             t.browser->settings().mailTo.Assign(u"you@example.jp");
             t.host.template OnDialog<SendMailDialog>([](SendMailDialog& dialog) {
                 EXPECT_EQ(dialog.mail().mailTo, u"you@example.jp");
                 EXPECT_NE(dialog.preview(), nullptr);
                 // Changed and then cancelled: the check below still expects the change in the
                 // saved settings.
                 dialog.SetViaModem(true);
                 return DialogResult::Cancel;
             });
         },
         u"x.jpg", before,
         [](auto&) {
             // A new record filled from the settings file, so that values the browser merely holds
             // in memory cannot pass the check.
             SettingsRecord saved;
             LoadSettings(saved);
             EXPECT_EQ(saved.viaModem, 1);
             EXPECT_EQ(saved.mailTo.View(), u"you@example.jp");
         }},
        {"BEAM: bluetooth-sendto gets the file's path; nothing is shown",
         kIconBeam,
         u"x.jpg",
         {},
         u"x.jpg",
         before,
         [](auto& t) {
             // The path contains the space of "My Documents"; a count of 1 shows that it arrived
             // whole and was not split into two arguments.
             EXPECT_EQ(t.Received("bluetooth-sendto"), "1\n" + t.HostFile("x.jpg").string() + "\n");
             EXPECT_TRUE(t.host.messages().empty());
         }},
        {"BEAM without bluetooth-sendto: says it is not installed", kIconBeam, u"x.jpg",
         [](auto& t) { t.places.SetEnvironment("PATH", (t.places.top() / "none").string()); },
         u"x.jpg", before,
         [](auto& t) {
             // An ASSERT, because the next line reads the first message and there must be one.
             ASSERT_EQ(t.host.messages().size(), 1u);
             EXPECT_EQ(t.host.messages()[0].text, kNoBeamProgram);
         }},
        {"BEAM where bluetooth-sendto cannot start: says so", kIconBeam, u"x.jpg",
         [](auto& t) {
             const fs::path bin = t.places.top() / "broken";
             fs::create_directories(bin);
             // Executable by its mode, but with neither a program header nor a "#!" line: it is
             // found, yet the system cannot run it as it stands.
             WriteHostFile(bin / "bluetooth-sendto", "no program");
             fs::permissions(bin / "bluetooth-sendto", fs::perms(0755));
             t.places.SetEnvironment("PATH", bin.string());
         },
         u"x.jpg", before,
         [](auto& t) {
             ASSERT_EQ(t.host.messages().size(), 1u);
             EXPECT_EQ(t.host.messages()[0].text, kBeamFailed);
         }},
        {"PRINT: the window prints the preview picture",
         kIconPrint,
         u"x.jpg",
         {},
         u"x.jpg",
         before,
         [](auto& t) {
             // Printing is the window's work; the fake front only tells how often it was asked and
             // for which path.
             EXPECT_EQ(t.front.prints, 1);
             EXPECT_EQ(t.front.printedPath, u"\\My Documents\\x.jpg");
         }},
        {"MEMO on a GIF: the comment rewritten, the GIF shown again", kIconMemo, u"a.gif",
         [](auto& t) {
             t.host.template OnDialog<CommentDialog>([](CommentDialog& dialog) {
                 dialog.comment = u"メモ";
                 return DialogResult::Ok;
             });
         },
         u"a.gif", before,
         [](auto&) {
             // Read back from the file, so that text still held by the dialog or the browser does
             // not count.
             PictureInfo info;
             ASSERT_TRUE(ReadPictureInfo(u"\\My Documents\\a.gif", info, false));
             EXPECT_EQ(std::u16string(info.comment), u"メモ");
         }},
        {"OPEN: the stored program gets the absolute path as its one argument", kIconOpen, u"x.jpg",
         [](auto& t) {
             // A full path, unlike bluetooth-sendto, which the BEAM rows look up through the PATH.
             t.browser->settings().openWithProgram.Assign(
                 FromUtf8((t.places.top() / "bin" / "stand-in").string()));
         },
         u"x.jpg", before,
         [](auto& t) {
             EXPECT_EQ(t.Received("stand-in"), "1\n" + t.HostFile("x.jpg").string() + "\n");
         }},
        {"OPEN without a program: said, nothing started",
         kIconOpen,
         u"x.jpg",
         {},
         u"x.jpg",
         before,
         [](auto& t) { EXPECT_EQ(t.host.messages().back().text, kNoProgram); }},
        {"NEW: a white 240 x 320 picture named by the time, selected and shown",
         kIconNew,
         u"",
         [](auto& t) {
             t.host.template OnDialog<NewPictureDialog>([](NewPictureDialog& dialog) {
                 EXPECT_EQ(dialog.widthText, u"240");
                 EXPECT_EQ(dialog.heightText, u"320");
                 // If the dialog does not accept its own default size, the row ends in Cancel and
                 // the count of four names below fails.
                 return dialog.Ok() ? DialogResult::Ok : DialogResult::Cancel;
             });
         },
         std::nullopt,
         {},
         [](auto& t) {
             // The name depends on the clock, so the row leaves the name checks out and matches
             // the pattern here: eight digits, an underscore, six digits.
             const std::string name = ToUtf8(t.browser->selectedName());
             EXPECT_TRUE(std::regex_match(name, std::regex(R"(\d{8}_\d{6}\.jpg)"))) << name;
             // The three pictures of SetUp and the new one.
             EXPECT_EQ(t.Names().size(), 4u);
             const Picture& shown = t.browser->previewPicture();
             EXPECT_TRUE(shown.IsLoaded());
             EXPECT_EQ(shown.width(), 240);
             EXPECT_EQ(shown.height(), 320);
             // A point near the bottom right corner, so that the white must reach across the
             // picture; white reads the same in either byte order.
             EXPECT_EQ(shown.ReadPixel(200, 300), 0xFFFFFFu);
         }},
    };
}

// Adds the parameter in a class of its own, so that the plain tests below can use the fixture
// without one.
class IconCommandTest : public BrowserFileCommandsTest,
                        public ::testing::WithParamInterface<IconCase> {};

TEST_P(IconCommandTest, RunsOnTheSelectionAndLeavesWhatItShould) {
    const IconCase& c = GetParam();
    // Selected before the answers are set up, since an answer may change the PATH or set the
    // password for the picture already shown.
    if (!c.selected.empty()) Select(c.selected);
    if (c.answer) c.answer(*this);
    TapIcon(c.icon);
    if (c.selectedAfter) {
        EXPECT_EQ(browser->selectedName(), *c.selectedAfter);
        // The selected name and the selected row are asked for separately, then compared, so that
        // a name left over without its row is noticed.
        const auto row = browser->fileList().selected();
        EXPECT_EQ(row.has_value(), !c.selectedAfter->empty());
        if (row) {
            EXPECT_EQ(browser->fileList().items()[*row].name, *c.selectedAfter);
        }
        EXPECT_EQ(browser->previewPicture().IsLoaded(), !c.selectedAfter->empty());
    }
    if (!c.namesAfter.empty()) {
        EXPECT_EQ(SortedNames(), c.namesAfter);
    }
    if (c.check) c.check(*this);
    // Last, so that whatever the row's own check sets off is counted as well.
    ExpectEveryAnswerTaken();
}

INSTANTIATE_TEST_SUITE_P(Icons, IconCommandTest,
                         ::testing::ValuesIn(BrowserFileCommandsTest::Cases()),
                         [](const ::testing::TestParamInfo<IconCase>& info) {
                             // "NAME onto another file: refused, ..." gives the name part "NAME
                             // onto another file"; a text without a colon would be used whole.
                             const std::string_view what = info.param.what;
                             return CaseName(what.substr(0, what.find(':')));
                         });

TEST_F(BrowserFileCommandsTest, InactiveIconsRunNothing) {
    std::vector<int> ran;
    // Replaces the fixture's handler with one that notes each call first. An inactive icon must
    // not reach the handler at all; a command that ran and happened to change nothing would show
    // up here.
    browser->SetIconCommands([&](int icon) {
        ran.push_back(icon);
        commands->Run(icon);
    });
    // Nothing shown: icons 1 to 10 are all inactive, even with a folder full of pictures.
    for (int icon = kIconDelete; icon <= kIconOpen; ++icon) TapIcon(icon);
    // A plain JPEG: neither JPG nor MEMO.
    Select(u"x.jpg");
    TapIcon(kIconJpeg);
    TapIcon(kIconMemo);
    // An encrypted picture: not OPEN.
    SetPassword(u"secret");
    // Enciphered directly and not with the LOCK icon, which would add to `ran` and to the messages
    // that must stay empty.
    ASSERT_TRUE(Succeeded(EncryptPictureFile(browser->previewPicture(), u"\\My Documents\\b.bmp",
                                             u"\\My Documents\\b.bmp.enc", u"secret")));
    // The file changed without the browser's doing, so the list is filled again before the new
    // name is selected.
    browser->FillFileList();
    Select(u"b.bmp.enc");
    ASSERT_TRUE(browser->previewPicture().decrypted);
    TapIcon(kIconOpen);

    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(host.messages().empty());
    EXPECT_EQ(host.dialogs().size(), 1u);  // the password's
    // b.bmp is missing because enciphering replaced it with b.bmp.enc; the taps themselves changed
    // nothing.
    EXPECT_EQ(SortedNames(), (std::vector<std::u16string>{u"a.gif", u"b.bmp.enc", u"x.jpg"}));
}

// The same icon works both ways, depending on the selected file. The password is given once and
// serves both taps; each tap takes one queued Yes.
TEST_F(BrowserFileCommandsTest, LockOnTheEncryptedFileDecryptsItBackAndSelectsThePlainName) {
    SetPassword(u"secret");
    Select(u"x.jpg");
    host.QueueAnswer(MessageAnswer::Yes);
    TapIcon(kIconLock);
    // The second tap means something only when the first left the encrypted file selected, so the
    // test stops here otherwise.
    ASSERT_EQ(browser->selectedName(), u"x.jpg.enc");
    host.QueueAnswer(MessageAnswer::Yes);
    TapIcon(kIconLock);
    // The last message is the second tap's: deciphering asks a question of its own.
    EXPECT_EQ(host.messages().back().text, kDecryptQuestion);
    EXPECT_EQ(browser->selectedName(), u"x.jpg");
    EXPECT_FALSE(browser->previewPicture().decrypted);
    EXPECT_EQ(SortedNames(), (std::vector<std::u16string>{u"a.gif", u"b.bmp", u"x.jpg"}));
    ExpectEveryAnswerTaken();
}

// The container names JPEG, GIF and BMP only: a PNG is refused before anything is asked.
TEST_F(BrowserFileCommandsTest, LockRefusesAPngAtOnce) {
    WritePicture("p.png");
    browser->FillFileList();
    // With a password set, the refusal below cannot come from a missing one.
    SetPassword(u"secret");
    Select(u"p.png");
    ASSERT_EQ(browser->previewPicture().kind, PictureKind::Png);
    TapIcon(kIconLock);
    // Exactly one message, the refusal. No answer was queued, so a question would also be caught
    // by the last check.
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages()[0].text, kTypeNotHeldMessage);
    EXPECT_EQ(browser->selectedName(), u"p.png");
    EXPECT_FALSE(fs::exists(HostFile("p.png.enc")));
    ExpectEveryAnswerTaken();
}

// A picture whose name is not UTF-8 is listed, shown and worked on as itself, never as the file
// whose name reads alike once its byte becomes U+FFFD.
TEST_F(BrowserFileCommandsTest, APictureNamedInBytesThatAreNotUtf8IsItselfToEveryCommand) {
    // The byte FF occurs nowhere in valid UTF-8; the twin holds EF BF BD, which is U+FFFD in
    // UTF-8. A careless conversion would make both names the same text.
    const std::string name = "x\xFF.gif";
    const std::string twin = "x\xEF\xBF\xBD.gif";
    const std::u16string listed = FromHostName(name);
    // The sizes differ so that the preview's width tells which of the two files was opened.
    WritePicture("mine.gif", 60, 40);
    WritePicture("twin.gif", 30, 20);
    // Written under plain names and renamed on the host, so that exactly these bytes end up on the
    // disk.
    fs::rename(HostFile("mine.gif"), HostFile(name));
    fs::rename(HostFile("twin.gif"), HostFile(twin));
    // Kept to compare at the end, after the other file has been enciphered, deciphered and
    // deleted.
    const std::string twinBytes = ReadHostFile(HostFile(twin));
    SetPassword(u"secret");
    browser->FillFileList();
    const std::vector<std::u16string> names = SortedNames();
    // Both files must be listed, each under its own name.
    EXPECT_NE(std::find(names.begin(), names.end(), listed), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), u"x\uFFFD.gif"), names.end());

    Select(listed);
    EXPECT_EQ(browser->previewPicture().width(), 60);
    host.QueueAnswer(MessageAnswer::Yes);
    TapIcon(kIconLock);
    EXPECT_EQ(browser->selectedName(), listed + u".enc");
    // The suffix is added to the original bytes, so the file's odd byte survives the way there
    // and, below, the way back.
    EXPECT_TRUE(fs::exists(HostFile(name + ".enc")));
    EXPECT_FALSE(fs::exists(HostFile(name)));
    host.QueueAnswer(MessageAnswer::Yes);
    TapIcon(kIconLock);
    EXPECT_EQ(browser->selectedName(), listed);
    EXPECT_TRUE(fs::exists(HostFile(name)));

    host.QueueAnswer(MessageAnswer::Yes);
    TapIcon(kIconDelete);
    ASSERT_FALSE(host.messages().empty());
    std::u16string question(kDeleteQuestion);
    question.replace(question.find(u"%s"), 2, u"x\\xFF.gif");  // the byte shown as itself
    EXPECT_EQ(host.messages().back().text, question);
    EXPECT_FALSE(fs::exists(HostFile(name)));
    // In the Trash, too, the file keeps its bytes as they were.
    EXPECT_TRUE(fs::exists(places.data() / "Trash" / "files" / name));
    EXPECT_EQ(ReadHostFile(HostFile(twin)), twinBytes);
    ExpectEveryAnswerTaken();
}

// LOCK deletes the file it enciphers or deciphers: never one the user may not replace. As an
// ordinary user (nobody, when the tests run as root) in a folder open to all, so that only the
// file's owner and mode stop it; root's files only where the tests run as root.
TEST_F(BrowserFileCommandsTest, LockLeavesReadOnlyAndOtherUsersFilesAsTheyAre) {
    // The usual number of the user "nobody" on Linux.
    constexpr uid_t kNobody = 65534;
    const bool root = geteuid() == 0;
    // The user the commands will run as, and so the owner of the read-only file: owning a file is
    // not enough when its mode forbids writing.
    const uid_t runner = root ? kNobody : geteuid();
    SetPassword(u"secret");
    ASSERT_TRUE(Succeeded(EncryptPictureFile(browser->previewPicture(), u"\\My Documents\\b.bmp",
                                             u"\\My Documents\\b.bmp.enc", u"secret")));
    browser->FillFileList();
    struct Protected {
        const char* name;
        uid_t owner;
        unsigned mode;
    };
    std::vector<Protected> files = {{"a.gif", runner, 0444}};
    // x.jpg is another user's and not writable. b.bmp.enc is writable by everyone and must still
    // be refused because of its owner; it also covers the deciphering direction.
    if (root) files.insert(files.end(), {{"x.jpg", 0, 0644}, {"b.bmp.enc", 0, 0666}});
    // The folders above must be open to other users as well, or the files could not even be
    // reached once root is given up.
    fs::permissions(places.top(), fs::perms(0755));
    fs::permissions(places.root(), fs::perms(0755));
    fs::permissions(HostFile(""), fs::perms(0777));
    std::map<std::string, std::string> before;
    for (const Protected& file : files) {
        ASSERT_EQ(chown(HostFile(file.name).c_str(), file.owner, file.owner), 0);
        ASSERT_EQ(chmod(HostFile(file.name).c_str(), file.mode), 0);
        before[file.name] = ReadHostFile(HostFile(file.name));
    }
    // Runs the taps as the ordinary user and brings back one verdict: true only when each file was
    // refused with the expected message. No value means that root could not be given up, and the
    // test is skipped.
    const std::optional<bool> refused = RunWithoutRoot([&] {
        bool all = true;
        for (const Protected& file : files) {
            Select(FromUtf8(file.name));
            // Should the command ask, the answer is Yes, so that only the file's protection can
            // stop it.
            host.QueueAnswer(MessageAnswer::Yes);
            TapIcon(kIconLock);
            all = all && !host.messages().empty() &&
                  host.messages().back().text == kProtectedFileMessage;
        }
        return all;
    });
    if (!refused) GTEST_SKIP() << "cannot give up root here";
    EXPECT_TRUE(*refused);
    for (const Protected& file : files) {
        const std::string plain = file.name;
        // The name LOCK would have written: "a.gif" gives "a.gif.enc", and "b.bmp.enc" without its
        // last 4 characters gives "b.bmp".
        const std::string other =
            plain.ends_with(".enc") ? plain.substr(0, plain.size() - 4) : plain + ".enc";
        // The message alone is not enough: the bytes, the mode and the absence of the other file
        // show that nothing was touched on disk.
        EXPECT_EQ(ReadHostFile(HostFile(file.name)), before[file.name]) << file.name;
        EXPECT_EQ(PermissionsOf(HostFile(file.name)), file.mode) << file.name;
        EXPECT_FALSE(fs::exists(HostFile(other))) << other;
    }
}

TEST_F(BrowserFileCommandsTest, TheRenameRulesAndTargetFoldersMenuItemsSaveWhatTheirDialogsDid) {
    host.OnDialog<RenameRulesDialog>([](RenameRulesDialog& dialog) {
        dialog.namePattern = u"R_%y";
        dialog.widthText = u"60";
        dialog.heightText = u"40";
        // Adds a rule made of the three fields above; it is looked for below in the last place, at
        // ruleCount - 1.
        dialog.Add();
        return DialogResult::Ok;
    });
    browser->RunCommand(kCommandRenameRules);
    SettingsRecord saved;
    LoadSettings(saved);
    // Checked before the count is used as an index.
    ASSERT_EQ(saved.ruleCount, browser->settings().ruleCount);
    EXPECT_EQ(saved.renameRules[static_cast<std::size_t>(saved.ruleCount - 1)].namePattern.View(),
              u"R_%y");

    // The second folder removed, a third registered: the box and the file list follow.
    Folder("Third");
    WritePicture("c.jpg");
    // The picture is written to "\My Documents\" by the helper and then moved, so that "\Third\"
    // has one file to list.
    fs::rename(HostFile("c.jpg"), places.root() / "Third" / "c.jpg");
    host.OnDialog<TargetFoldersDialog>([](TargetFoldersDialog& dialog) {
        // The dialog's folder scan must be finished before its lists are worked on.
        dialog.WaitForScan();
        // Index 0 is "\My Documents\", so "\Other\" moves up to first place and "\Third\" follows
        // it.
        dialog.registeredIndex = 0;
        dialog.Remove();
        dialog.candidate = u"\\Third\\";
        dialog.Register();
        return DialogResult::Ok;
    });
    browser->RunCommand(kCommandTargetFolders);
    EXPECT_EQ(browser->folders(), (std::vector<std::u16string>{u"\\Other\\", u"\\Third\\"}));
    EXPECT_TRUE(Names().empty());  // index 0 now names "\Other\"
    LoadSettings(saved);
    EXPECT_EQ(saved.folderCount, 2);
    EXPECT_EQ(saved.folders[1].View(), u"\\Third\\");
    // The new folder is usable at once: choosing it lists the picture moved there.
    browser->ChooseFolder(1);
    EXPECT_EQ(Names(), std::vector<std::u16string>{u"c.jpg"});
}

TEST_F(BrowserFileCommandsTest, ClearingThePasswordDeletesTheDecipheredCopy) {
    SetPassword(u"secret");
    ASSERT_TRUE(Succeeded(EncryptPictureFile(browser->previewPicture(), u"\\My Documents\\x.jpg",
                                             u"\\My Documents\\x.jpg.enc", u"secret")));
    browser->FillFileList();
    Select(u"x.jpg.enc");
    ASSERT_TRUE(browser->previewPicture().decrypted);
    // The path is taken while the copy is still the current file; after the password is cleared
    // the browser shows something else.
    const fs::path copy = devicepaths::ToHost(browser->currentPath());
    // Without this the check for a missing file could pass for a copy that never existed.
    ASSERT_TRUE(fs::exists(copy));
    browser->RunCommand(kCommandClearPassword);
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_FALSE(browser->previewPicture().decrypted);  // a message picture now
}

// Another browser on the same folder sees the new name through its folder watcher alone.
TEST_F(BrowserFileCommandsTest, AFileRenamedByNameAppearsUnderItsNewNameThroughTheWatcher) {
    // A host and a front of its own, so that this browser's posted tasks are delivered only when
    // the test says so.
    ScriptedHost otherHost;
    FakeFront otherFront;
    BrowserWindow other(otherHost, otherFront);
    other.Open({0, kPaneTop, 240, 320 - kPaneTop}, 240);
    Select(u"x.jpg");
    // Leaves the field alone, so the proposed name is taken; it starts with "B7_".
    host.OnDialog<RenameDialog>([](RenameDialog&) { return DialogResult::Ok; });
    TapIcon(kIconName);
    const std::u16string renamed(browser->selectedName());
    ASSERT_TRUE(renamed.starts_with(u"B7_"));

    // Nothing calls the second browser directly: a task posted within ten seconds is the only sign
    // that its watcher saw the rename.
    ASSERT_TRUE(otherHost.WaitForPostedTask(10s));
    // The watcher may post once per change: take them all, a second after the list's fill.
    do {
        // Just over a second is put on the scripted clock before each delivery; the loop ends once
        // 300 ms pass without a new task.
        otherHost.AdvanceClock(1001);
        otherHost.DeliverPosted();
    } while (otherHost.WaitForPostedTask(300ms));
    std::vector<std::u16string> names;
    for (const auto& item : other.fileList().items()) names.push_back(item.name);
    std::sort(names.begin(), names.end());
    // The new name comes first because the capital B sorts before small letters by code unit.
    EXPECT_EQ(names, (std::vector<std::u16string>{renamed, u"a.gif", u"b.bmp"}));
    other.Close();
}

}  // namespace
}  // namespace dorimo::testing
