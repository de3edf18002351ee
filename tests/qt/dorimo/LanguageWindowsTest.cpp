// The windows in the language chosen at start, from the environment as the programs read it.

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "browser/PasswordDialog.h"
#include "imagefiles/jpeg/JpegFile.h"
#include "mail/MailJob.h"
#include "mail/MailSettingsDialog.h"
#include "mail/MailStatusDialog.h"
#include "mail/MailTextDialog.h"
#include "mail/NetworkManagerDialup.h"
#include "mail/SendMailDialog.h"
#include "platform/Language.h"
#include "qt/dorimo/BrowserDialogs.h"
#include "qt/dorimo/BrowserMainWindow.h"
#include "qt/dorimo/CanvasWindow.h"
#include "qt/dorimo/CommentDialogView.h"
#include "qt/dorimo/FileListDialogView.h"
#include "qt/dorimo/KeyCaptureDialogView.h"
#include "qt/dorimo/KeySettingsDialogView.h"
#include "qt/dorimo/MailSettingsWindow.h"
#include "qt/dorimo/MailStatusWindow.h"
#include "qt/dorimo/MailTextWindow.h"
#include "qt/dorimo/RenameRulesDialogView.h"
#include "qt/dorimo/SaveDialogView.h"
#include "qt/dorimo/SendMailWindow.h"
#include "qt/dorimo/SmallFileDialogViews.h"
#include "qt/dorimo/TargetFoldersDialogView.h"
#include "qt/host/QtHost.h"
#include "qt/support/Clipping.h"
#include "qt/support/ModalScript.h"
#include "qt/support/QtTestApplication.h"
#include "settings/SettingsFile.h"
#include "support/ScriptedHost.h"
#include "support/TestPlaces.h"

namespace dorimo {
namespace {

// Runs each window test once for each entry of kEnvironments. The fixture sets the entry's
// variables, has the language read from them, and goes back to Japanese afterwards, because the
// choice is state shared by the whole process. Windows are built after that choice, and Expected
// picks the matching one of two texts. Two tests look past single texts: one compares the settings
// files saved under two languages, the other measures dialogs against their Japanese width.
const auto* const kQtApplication = qttest::AddQtApplication("dorimo_language_windows_tests");

// One test parameter. The name becomes part of the test's name, where GoogleTest takes letters,
// digits and underscores. The flag `english` is the expected outcome and is not used to set the
// language.
struct Environment {
    const char* name;
    std::vector<std::pair<const char*, const char*>> variables;
    bool english;
};

// English where asked for, also with a locale the machine has not generated (a fresh Debian
// has only C, C.UTF-8 and POSIX); Japanese, the program's own texts, under ja and C.
const Environment kEnvironments[] = {
    {"LANGUAGE_en", {{"LANGUAGE", "en"}}, true},
    {"LANG_en_US", {{"LANG", "en_US.UTF-8"}}, true},
    {"LANG_ja_JP", {{"LANG", "ja_JP.UTF-8"}}, false},
    {"LANG_C", {{"LANG", "C"}}, false},
    {"LANG_C_with_LANGUAGE_en", {{"LANG", "C"}, {"LANGUAGE", "en"}}, false},
};

class LanguageWindowsTest : public ::testing::TestWithParam<Environment> {
  protected:
    void SetUp() override {
        // The variables have to be in place before the next call reads them.
        for (const auto& [name, value] : GetParam().variables) places.SetEnvironment(name, value);
        UseLanguageOfEnvironment();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so a wrong language is
        // reported once here and not again for each text.
        ASSERT_EQ(ShowsJapanese(), !GetParam().english);
    }
    // Runs after a failed SetUp too, so the next test does not inherit this one's language.
    void TearDown() override { UseJapanese(); }

    // The Japanese text or its English, as the environment asks.
    QString Expected(const char16_t* japanese, const char* english) const {
        // For LANG_C_with_LANGUAGE_en the flag is false, so the Japanese text is expected although
        // LANGUAGE asks for English.
        return GetParam().english ? QString::fromUtf8(english) : QString::fromUtf16(japanese);
    }

    TestPlaces places;
};

TEST_P(LanguageWindowsTest, TheBrowsersMenus) {
    RegisterBrowserDialogs();
    BrowserMainWindow window;
    window.resize(240, 320);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    std::vector<QString> shown;
    // Collects one flat list in reading order, each popup's title followed by its entries, so a
    // misplaced entry fails the comparison as well as a wrong text. Each action on the bar must
    // own a menu, as menu() is dereferenced.
    for (QAction* popup : window.menuBar()->actions()) {
        shown.push_back(popup->text());
        for (QAction* entry : popup->menu()->actions()) {
            if (!entry->isSeparator()) shown.push_back(entry->text());
        }
    }
    const std::vector<QString> expected = {
        Expected(u"メニュー", "Menu"),
        Expected(u"最新の情報に更新(&R)", "&Refresh"),
        Expected(u"パスワード入力(&P)", "Enter &Password"),
        Expected(u"パスワードクリア(&C)", "&Clear Password"),
        Expected(u"あばうと(&A)", "&About"),
        Expected(u"終了(&X)", "E&xit"),
        Expected(u"設定", "Settings"),
        Expected(u"Openアプリ設定(&O)", "&OPEN Program"),
        Expected(u"名前変更ルール(&N)", "Re&name Rules"),
        Expected(u"対象フォルダ(&F)", "Target &Folders"),
    };
    EXPECT_EQ(shown, expected);
}

TEST_P(LanguageWindowsTest, TheSaveDialog) {
    ScriptedHost host;
    SettingsRecord settings;
    ResetToDefaults(settings);
    SaveDialog model(host, settings, 0, u"\\My Documents\\x.jpg");
    SaveDialogView view(model, nullptr);
    EXPECT_EQ(view.windowTitle(), Expected(u"保存", "Save"));
    std::vector<QString> labels;
    // Compared as a whole list, so an additional label in the dialog would fail the test too.
    for (const QLabel* label : view.findChildren<QLabel*>()) labels.push_back(label->text());
    EXPECT_EQ(labels, std::vector<QString>{Expected(u"品質：", "Quality:")});
    EXPECT_EQ(view.okButton()->text(), QStringLiteral("OK"));
    view.nameEdit()->clear();
    // With the name empty, accept() leads to a message. ScriptedHost records it, so it can be read
    // back below without a box to answer.
    view.accept();
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(ToQString(host.messages()[0].text),
              Expected(u"ファイル名を入力してください。", "Enter a file name."));
}

TEST_P(LanguageWindowsTest, TheMailSettingsWindow) {
    SettingsRecord record;
    ResetToDefaults(record);
    MailSettingsDialog model(record, ReadMailSettings(record));
    MailSettingsWindow window(model, nullptr);
    EXPECT_EQ(window.windowTitle(), Expected(u"メール設定", "Mail Settings"));
    // Labels are gathered first and buttons after them, and the expected list follows that order
    // and not the layout on screen. QAbstractButton covers check boxes as well as push buttons.
    std::vector<QString> texts;
    for (const QLabel* label : window.findChildren<QLabel*>()) texts.push_back(label->text());
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        texts.push_back(button->text());
    }
    const std::vector<QString> expected = {
        Expected(u"SMTPサーバ", "SMTP server"),
        Expected(u"メールアドレス", "Mail address"),
        Expected(u"To アドレス", "To address"),
        Expected(u"Cc アドレス", "Cc address"),
        Expected(u"ToとCcには１件づつ指定出来ます。", "To and Cc take one address each."),
        Expected(u"POPサーバ", "POP server"),
        Expected(u"ユーザー", "User"),
        Expected(u"パスワード", "Password"),
        Expected(u"POP Before SMTP（オプション）", "POP before SMTP (optional)"),
        Expected(u"暗号化されない接続では送信しない", "Never send unencrypted"),
        QStringLiteral("OK"),
        Expected(u"キャンセル", "Cancel"),
        Expected(u"履歴C", "Clear"),
    };
    EXPECT_EQ(texts, expected);
}

TEST_P(LanguageWindowsTest, TheQuestionBeforeUnsavedChangesGo) {
    Picture light;
    light.CreateSurface(100, 80);
    // The window is given a path, so the file has to exist before the window is built.
    ASSERT_TRUE(WriteJpegFile(light, u"\\light.jpg", 10));
    SettingsRecord settings;
    Picture picture;
    picture.path = u"\\light.jpg";
    CanvasWindow window(picture, settings);
    window.resize(240, 320);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // A stroke with the pen, as the user would make one.
    const Rect strip = window.dialog().toolbar().Area();
    // The toolbar's place is asked from the dialog, and the click lands 20 pixels inside its
    // corner.
    QTest::mouseClick(&window.surface(), Qt::LeftButton, {}, QPoint(strip.x + 20, strip.y + 20));
    const CanvasView& view = window.dialog().view();
    // The points are offsets from the picture's place in the view: the stroke runs from 60 to 90
    // across at 40 down, numbers that stay within the 100 × 80 picture.
    QTest::mousePress(&window.surface(), Qt::LeftButton, {},
                      QPoint(view.picX + 60, view.picY + 40));
    QTest::mouseMove(&window.surface(), QPoint(view.picX + 90, view.picY + 40));
    QTest::mouseRelease(&window.surface(), Qt::LeftButton, {},
                        QPoint(view.picX + 90, view.picY + 40));
    // Checked before closing, so that a stroke that missed is reported here and not as a question
    // that failed to appear.
    ASSERT_TRUE(window.dialog().state().modified);
    // Queued before the trigger, because the message box is modal and holds up trigger() until it
    // is answered.
    qttest::ModalScript script;
    script.ThenMessage(Expected(u"変更内容を保存しますか？", "Save the changes?"),
                       Expected(u"キャンセル", "Cancel"));
    window.closeAction()->trigger();
    // Lets pending events run first, so a close still under way would show in the check below.
    QApplication::processEvents();
    EXPECT_TRUE(window.isVisible());
}

// What the key settings and the mail settings windows make of the same input, as the settings
// file they are saved to.
std::string SettingsFileAfterTheWindows(const std::filesystem::path& file) {
    SettingsRecord record;
    ResetToDefaults(record);
    ScriptedHost host;
    KeySettingsDialog keys(host, record.keyTable, false);
    {
        // The view lives in its own block and is gone before the model's result is read.
        KeySettingsDialogView view(keys, nullptr);
        view.keyCodeEdit()->setText(QStringLiteral("65"));
        // The enum's value serves as the row, so the list has to offer its actions in the order of
        // KeyAction.
        view.actionList()->setCurrentIndex(static_cast<int>(KeyAction::Save));
        view.addButton()->click();
        view.penSkipBox()->setChecked(true);
        view.accept();
    }
    // The edited table is fetched from the model and put into the record, which is what gets
    // saved.
    record.keyTable = keys.Result();
    MailSettingsDialog mail(record, ReadMailSettings(record));
    {
        MailSettingsWindow view(mail, nullptr);
        // Found by object name, which does not change with the language as a visible text would. A
        // renamed widget makes findChild return null.
        view.findChild<QLineEdit*>(QStringLiteral("smtpServer"))
            ->setText(QStringLiteral("smtp.example"));
        view.findChild<QComboBox*>(QStringLiteral("to"))->setEditText(QStringLiteral("a@example"));
        view.findChild<QCheckBox*>(QStringLiteral("requireTls"))->setChecked(true);
        view.accept();
    }
    // Starts from what the record holds and lays the three edited fields over it, so the other
    // mail settings are written back as they were read.
    MailSettings settings = ReadMailSettings(record);
    settings.smtpServer = mail.smtpServer;
    settings.mailTo = mail.to;
    settings.requireTls = mail.requireTls;
    WriteMailSettings(record, settings);
    // SaveSettings returns a value that tests false on success.
    EXPECT_FALSE(SaveSettings(record, file));
    return ReadHostFile(file);
}

TEST_P(LanguageWindowsTest, TheSettingsFileIsTheSameInEveryLanguage) {
    const std::string shown = SettingsFileAfterTheWindows(places.top() / "shown.cfg");
    // The first file was made in the environment's language; from here on both the windows and the
    // save run in Japanese.
    UseJapanese();
    const std::string japanese = SettingsFileAfterTheWindows(places.top() / "japanese.cfg");
    // Two empty files would also be equal, so the comparison alone would not show that anything
    // was saved.
    EXPECT_FALSE(shown.empty());
    // Compared inside EXPECT_TRUE, so a mismatch does not print both files in full.
    EXPECT_TRUE(shown == japanese);
}

// Every dialog of the handheld screen at its width: no text is cut off, and none grows wider
// than the screen, or than it is in Japanese where that is wider already.
TEST_P(LanguageWindowsTest, TheDialogsFitTheHandheldsWidth) {
    RegisterBrowserDialogs();
    ScriptedHost host;
    SettingsRecord settings;
    ResetToDefaults(settings);
    // Holds factories and not finished dialogs, because the loop below builds each view twice,
    // once per language. The lambdas capture the models by reference, so these have to stay alive
    // until the loop ends.
    std::vector<std::pair<const char*, std::function<std::unique_ptr<QDialog>()>>> dialogs;
    SaveDialog save(host, settings, 1, u"\\My Documents\\x.jpg");
    dialogs.emplace_back("save", [&] { return std::make_unique<SaveDialogView>(save, nullptr); });
    KeySettingsDialog keys(host, settings.keyTable, false);
    dialogs.emplace_back("keys",
                         [&] { return std::make_unique<KeySettingsDialogView>(keys, nullptr); });
    KeyCaptureDialog capture;
    dialogs.emplace_back("capture",
                         [&] { return std::make_unique<KeyCaptureDialogView>(capture, nullptr); });
    CommentDialog comment(host, u"");
    dialogs.emplace_back("comment",
                         [&] { return std::make_unique<CommentDialogView>(comment, nullptr); });
    PenListDialog pens;
    dialogs.emplace_back("pens", [&] {
        return std::make_unique<FileListDialogView>(pens, PenListDialog::kTitle, nullptr);
    });
    ScanPlaces scan;
    scan.root = places.root();
    TargetFoldersDialog folders(host, settings, scan);
    dialogs.emplace_back("target folders", [&] {
        return std::make_unique<TargetFoldersDialogView>(folders, nullptr);
    });
    RenameRulesDialog rules(host, settings);
    dialogs.emplace_back("rename rules",
                         [&] { return std::make_unique<RenameRulesDialogView>(rules, nullptr); });
    MoveDialog move(settings);
    dialogs.emplace_back("move", [&] { return std::make_unique<MoveDialogView>(move, nullptr); });
    RenameDialog rename(host, u"a.jpg");
    dialogs.emplace_back("rename",
                         [&] { return std::make_unique<RenameDialogView>(rename, nullptr); });
    NewPictureDialog newPicture(host, u"240", u"320");
    dialogs.emplace_back(
        "new picture", [&] { return std::make_unique<NewPictureDialogView>(newPicture, nullptr); });
    ProgramPickerDialog program({u"ST:/gimp.desktop"}, u"");
    dialogs.emplace_back(
        "program", [&] { return std::make_unique<ProgramPickerDialogView>(program, nullptr); });
    PasswordDialog password;
    // This view comes from the registry, looked up by its model, which is why the browser's
    // dialogs are registered at the top of the test.
    dialogs.emplace_back(
        "password", [&] { return (*RegisteredDialogViews().Find(password))(password, nullptr); });
    MailSettingsDialog mail(settings, ReadMailSettings(settings));
    dialogs.emplace_back("mail settings",
                         [&] { return std::make_unique<MailSettingsWindow>(mail, nullptr); });
    // The path lies in the test's own folder, where nothing is put under that name, so the result
    // does not hang on the machine's own nmcli.
    NetworkManagerDialup dialup({}, places.top() / "no-nmcli");
    SendMailDialog sendMail(host, settings, ReadMailSettings(settings), places.top() / "photo.jpg",
                            u"\\photo.jpg", dialup);
    dialogs.emplace_back("send mail",
                         [&] { return std::make_unique<SendMailWindow>(sendMail, nullptr); });
    MailStatusDialog status(host, PrepareMailJob(ReadMailSettings(settings), u"\\windows\\x.dat"));
    dialogs.emplace_back("mail status",
                         [&] { return std::make_unique<MailStatusWindow>(status, nullptr); });
    MailTextDialog text(u"", u"");
    dialogs.emplace_back("mail text",
                         [&] { return std::make_unique<MailTextWindow>(text, host, nullptr); });
    // Remembered before the loop, since the loop itself switches to Japanese and would change the
    // answer.
    const bool japanese = ShowsJapanese();
    for (const auto& [name, make] : dialogs) {
        // Adds the dialog's name to any failure reported in this pass.
        SCOPED_TRACE(name);
        UseJapanese();
        // The widest the dialog may get: a Japanese minimum of 230 gives a limit of 240, one of
        // 260 gives 260. The view made for measuring is destroyed at the end of this statement,
        // before the language changes.
        const int japaneseWidth = std::max(240, make()->minimumSizeHint().width());
        // In a Japanese environment nothing is switched back, and the dialog is held to its own
        // minimum or 240.
        if (!japanese) UseLanguageOfEnvironment();
        const std::unique_ptr<QDialog> dialog = make();
        // Asks for the screen's width. A layout that needs more keeps the window wider, which the
        // check after showing picks up.
        dialog->resize(240, dialog->sizeHint().height());
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        EXPECT_LE(dialog->width(), japaneseWidth);
        // ADD_FAILURE does not end the test, so all the clipped texts of a dialog are listed and
        // the remaining dialogs still run.
        for (const QString& text : qttest::ClippedTexts(*dialog)) {
            ADD_FAILURE() << text.toStdString();
        }
    }
}

// The last argument names each instance after its environment, as in
// Environments/LanguageWindowsTest.TheSaveDialog/LANG_C, in place of a bare index.
INSTANTIATE_TEST_SUITE_P(Environments, LanguageWindowsTest, ::testing::ValuesIn(kEnvironments),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dorimo
