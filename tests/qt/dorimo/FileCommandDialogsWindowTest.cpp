// The file commands' dialog views over their models: the candidate list fills when the scan is
// done, edits reach the rename rules, and the new-picture and rename views stay open on refusal.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <filesystem>

#include "qt/dorimo/FileCommandDialogViews.h"
#include "qt/dorimo/RenameRulesDialogView.h"
#include "qt/dorimo/SmallFileDialogViews.h"
#include "qt/dorimo/TargetFoldersDialogView.h"
#include "qt/host/QtHost.h"
#include "qt/support/ModalScript.h"
#include "qt/support/QtTestApplication.h"
#include "support/ScriptedHost.h"
#include "support/TestPlaces.h"

namespace dorimo {
namespace {

namespace fs = std::filesystem;

// Drives three dialogs through their widgets and reads the outcome from the settings record, the
// model or the view's own lists. The first two tests build the view directly over its model. The
// third starts from the model alone: the host opens the registered view, and a script queued
// beforehand acts on it while RunModal blocks.
const auto* const kQtApplication = qttest::AddQtApplication("dorimo_file_dialog_windows_tests");

TEST(FileCommandDialogWindows, TheCandidatesArriveAndRegisterOne) {
    TestPlaces places;
    fs::create_directories(places.root() / "My Documents" / "Pictures");
    ScanPlaces scan;
    scan.root = places.root();
    ScriptedHost host;
    SettingsRecord settings;
    TargetFoldersDialog model(host, settings, scan);
    TargetFoldersDialogView view(model, nullptr);
    view.show();
    // Polls for at most 250 × 20 ms, five seconds. qWait runs the event loop, through which the
    // scan's result can reach the view.
    for (int i = 0; i < 250 && !view.candidateList()->isEnabled(); ++i) QTest::qWait(20);
    ASSERT_TRUE(view.candidateList()->isEnabled());
    // Asserted rather than expected, because item() gives null for a row that does not exist.
    ASSERT_EQ(view.candidateList()->count(), 2);
    EXPECT_EQ(view.candidateList()->item(1)->text(),
              QString::fromUtf16(u"\\My Documents\\Pictures\\"));
    view.candidateList()->setCurrentRow(1);
    view.registerButton()->click();
    ASSERT_EQ(view.registeredList()->count(), 1);
    EXPECT_EQ(settings.folders[0].View(), u"\\My Documents\\Pictures\\");
}

TEST(FileCommandDialogWindows, RuleEditsReachTheRecord) {
    ScriptedHost host;
    SettingsRecord settings;
    RenameRulesDialog model(host, settings);
    RenameRulesDialogView view(model, nullptr);
    EXPECT_EQ(view.patternEdit()->maxLength(), 32);
    view.patternEdit()->setText(QStringLiteral("P_%y"));
    // Typed key by key, since setText would put its text past a validator.
    QTest::keyClicks(view.widthEdit(), QStringLiteral("64x"));  // the letter is not taken
    view.heightEdit()->setText(QStringLiteral("48"));
    view.addButton()->click();
    ASSERT_EQ(view.list()->count(), 1);
    EXPECT_EQ(view.list()->item(0)->text(), QStringLiteral("64x48 : P_%y"));
}

TEST(FileCommandDialogWindows, TheNewPictureViewOffersTheSizesAndStaysOpenOnARefusal) {
    RegisterFileCommandDialogViews();
    QtHost host;
    NewPictureDialog model(host, u"240", u"320");
    qttest::ModalScript script;
    script.Then<NewPictureDialogView>([](NewPictureDialogView& view) {
        EXPECT_EQ(view.widthBox()->count(), 10);
        EXPECT_EQ(view.widthBox()->itemText(9), QStringLiteral("640"));
        view.widthBox()->setEditText(QStringLiteral("2001"));
        // The zero timer lets this script step return before accept() opens the message box, which
        // the next step answers.
        QTimer::singleShot(0, &view, [&view] { view.accept(); });
    });
    script.ThenMessage(ToQString(NewPictureDialog::kBadSize), QStringLiteral("OK"));
    script.Then<NewPictureDialogView>([](NewPictureDialogView& view) {
        // The leading digits count, so "12a" becomes 12. The height was not touched and keeps the
        // 320 given to the model.
        view.widthBox()->setEditText(QStringLiteral("12a"));
        view.accept();
    });
    EXPECT_EQ(host.RunModal(model), DialogResult::Ok);
    EXPECT_EQ(model.newWidth, 12);
    EXPECT_EQ(model.newHeight, 320);
}

}  // namespace
}  // namespace dorimo
