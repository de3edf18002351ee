// The installer's dialog end to end on the offscreen platform: real files in a temporary folder
// and a stand-in application manager.
#include "qt/carrow/InstallDialog.h"

#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <cstdlib>

#include "InstallerTestSupport.h"
#include "installer/linux/AppPaths.h"
#include "installer/linux/HostFolders.h"
#include "platform/Language.h"
#include "qt/support/ModalScript.h"
#include "qt/support/QtTestApplication.h"

namespace {

using carrow::testing::InstallerSandbox;
using dorimo::qttest::ModalScript;
using ::testing::ElementsAre;

// Drives the installer's dialog with simulated clicks and keys, then checks its widgets, its
// result and the manager run that followed. The fixture gives each test its own sandbox with a
// carrow.ini and the two files it names; a test builds an Installer from the sandbox's places and
// hands it to the dialog. Widgets are found by object name, so renaming one in the dialog breaks
// these tests. The language is shared by the whole process: one test switches it and puts Japanese
// back, which the tests comparing Japanese texts rely on.
const auto* const kQtApplication = dorimo::qttest::AddQtApplication("carrow_dialog_tests");

class InstallDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The title given here is the text that the dialog's "title" label is later compared with.
        sandbox.WriteCarrowIni(
            "[CARROW]\ninifile=dorimo.ini\ncabfile1=dorimo.ARM.CAB\ntitle=dorimo for Pocket PC\n");
        sandbox.WritePackageFile("dorimo.ini");
        sandbox.WritePackageFile("dorimo.ARM.CAB");
    }

    template <typename T>
    static T* Find(const QWidget& dialog, const char* name) {
        // findChild looks through nested children too and matches both the object name and the
        // type T. If either differs, the failure is recorded with the name and null is returned.
        auto* child = dialog.findChild<T*>(name);
        EXPECT_TRUE(child) << name;
        return child;
    }

    void ExpectInstalledIntoTheTempFolder() const {
        const auto run = sandbox.Manager().WaitForRun();
        // Without a run this leaves only the helper, not the calling test, so callers put the
        // helper last.
        ASSERT_TRUE(run);
        EXPECT_THAT(run->arguments, ElementsAre((sandbox.TempFolder() / "dorimo.ini").string()));
        EXPECT_EQ(run->workingFolder, sandbox.TempFolder());
        // Both package files are copied and nothing else: carrow.ini must not turn up here.
        EXPECT_THAT(sandbox.TempFolderNames(), ElementsAre("dorimo.ARM.CAB", "dorimo.ini"));
    }

    InstallerSandbox sandbox;
};

TEST_F(InstallDialogTest, InEnglishTheBannerTheButtonsAndTheDefaultMessageAreEnglish) {
    // Taken while Japanese is still in use. The lambda's dialog is gone before the language
    // changes, and the image outlives it.
    const QImage japaneseBanner = [&] {
        InstallDialog dialog{carrow::Installer(sandbox.Places())};
        return Find<QLabel>(dialog, "banner")->pixmap().toImage();
    }();
    ASSERT_EQ(dorimo::UseLanguage({.lang = "en_US.UTF-8"}, dorimo::TranslationsFolder()), "en");
    {
        // The dialog is built after the switch so that it picks up English, and its scope ends
        // before Japanese is restored.
        InstallDialog dialog{carrow::Installer(sandbox.Places())};
        EXPECT_EQ(Find<QPushButton>(dialog, "install")->text(), "Install");
        EXPECT_EQ(Find<QPushButton>(dialog, "cancel")->text(), "Cancel");
        EXPECT_EQ(Find<QLabel>(dialog, "message")->text(),
                  "Press Install to start the installation.");
        const QImage banner = Find<QLabel>(dialog, "banner")->pixmap().toImage();
        // Equal size but different pixels: the English banner is another picture that fits the
        // same layout.
        EXPECT_EQ(banner.size(), japaneseBanner.size());
        EXPECT_NE(banner, japaneseBanner);
    }
    dorimo::UseJapanese();
}

TEST_F(InstallDialogTest, ShowsBannerTitleAndMessage) {
    InstallDialog dialog{carrow::Installer(sandbox.Places())};
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Install");
    EXPECT_EQ(Find<QLabel>(dialog, "banner")->pixmap().size(), QSize(500, 50));
    auto* title = Find<QLabel>(dialog, "title");
    EXPECT_EQ(title->text(), "dorimo for Pocket PC");
    const QFontInfo titleFont(title->font());
    // QFontInfo reports the font actually matched, not the one asked for, so this fails where
    // IPAGothic is not installed.
    EXPECT_EQ(titleFont.family(), "IPAGothic");
    EXPECT_TRUE(titleFont.bold());
    EXPECT_EQ(titleFont.pixelSize(), 14);
    EXPECT_EQ(Find<QLabel>(dialog, "message")->text(),
              "インストールボタンを押すとインストールが開始します。");
    auto* install = Find<QPushButton>(dialog, "install");
    EXPECT_EQ(install->text(), "ｲﾝｽﾄｰﾙ");
    // Being the default button is what lets Return press it in EnterInstalls.
    EXPECT_TRUE(install->isDefault());
    EXPECT_TRUE(install->isEnabled());
    EXPECT_EQ(Find<QPushButton>(dialog, "cancel")->text(), "ｷｬﾝｾﾙ");
}

TEST_F(InstallDialogTest, ClickingInstallStartsTheManagerOnTheCopyAndCloses) {
    InstallDialog dialog{carrow::Installer(sandbox.Places())};
    dialog.show();
    // The click is handled before mouseClick returns, so the dialog's state can be checked at
    // once.
    QTest::mouseClick(Find<QPushButton>(dialog, "install"), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ExpectInstalledIntoTheTempFolder();
}

// As the program itself sets up a run: carrow.ini in the current folder, the manager found on
// PATH, the Windows folder in the cache folder.
TEST_F(InstallDialogTest, InstallsWithTheHostsPlaces) {
    // The relative "carrow.ini" is looked up from this folder, so the change must come before the
    // Installer is built.
    ASSERT_EQ(chdir(sandbox.Work().c_str()), 0);
    // PATH now holds the sandbox's folder alone, so a manager installed on the host cannot be
    // picked up instead.
    setenv("PATH", sandbox.Bin().c_str(), 1);
    InstallDialog dialog{carrow::Installer({.packageIni = "carrow.ini",
                                            .ownFolder = sandbox.Package(),
                                            .windowsFolder = carrow::WindowsFolder(),
                                            .manager = carrow::FindManagerProgram()})};
    dialog.show();
    QTest::mouseClick(Find<QPushButton>(dialog, "install"), Qt::LeftButton);

    const auto temp = sandbox.Home() / ".cache" / "carrow" / "temp";
    const auto run = sandbox.Manager().WaitForRun();
    ASSERT_TRUE(run);
    EXPECT_THAT(run->arguments, ElementsAre((temp / "dorimo.ini").string()));
    EXPECT_EQ(run->workingFolder, temp);
    EXPECT_TRUE(std::filesystem::exists(temp / "dorimo.ARM.CAB"));
}

TEST_F(InstallDialogTest, EnterInstalls) {
    InstallDialog dialog{carrow::Installer(sandbox.Places())};
    dialog.show();
    // The key goes to the dialog, not to a button; QDialog passes Return on to its default button.
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    ExpectInstalledIntoTheTempFolder();
}

// Cancelling in either way closes the dialog and does nothing else.
class InstallDialogCancelTest : public InstallDialogTest,
                                public ::testing::WithParamInterface<bool> {};

TEST_P(InstallDialogCancelTest, ClosesWithoutInstalling) {
    InstallDialog dialog{carrow::Installer(sandbox.Places())};
    dialog.show();
    if (GetParam()) {
        QTest::keyClick(&dialog, Qt::Key_Escape);
    } else {
        QTest::mouseClick(Find<QPushButton>(dialog, "cancel"), Qt::LeftButton);
    }
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // A cancelled dialog must neither start the manager nor leave copied files behind, so both are
    // checked.
    EXPECT_FALSE(sandbox.Manager().WaitForRun());
    EXPECT_TRUE(sandbox.TempFolderNames().empty());
}

// Bool() yields two cases: false clicks the cancel button and true presses Escape.
INSTANTIATE_TEST_SUITE_P(EscapeOrButton, InstallDialogCancelTest, ::testing::Bool());

TEST_F(InstallDialogTest, WithoutAManagerOnlyCancelIsPossible) {
    auto places = sandbox.Places();
    // An empty manager stands for a host on which none was found.
    places.manager.reset();
    InstallDialog dialog{carrow::Installer(places)};
    dialog.show();
    EXPECT_EQ(Find<QLabel>(dialog, "message")->text(), "CeAppMgr program not found");
    EXPECT_FALSE(Find<QPushButton>(dialog, "install")->isEnabled());
    // Return must not get round the disabled install button.
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_FALSE(sandbox.Manager().WaitForRun());
}

TEST_F(InstallDialogTest, WindowMenuOpensTheAboutBox) {
    InstallDialog dialog{carrow::Installer(sandbox.Places())};
    dialog.show();
    const auto actions = Find<QMenu>(dialog, "windowMenu")->actions();
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions[0]->text(), "Carrow のﾊﾞｰｼﾞｮﾝ情報(&A)...");

    QString aboutTitle;
    QString programName;
    {
        ModalScript script;
        // The step is queued before the action is triggered, because it has to run while the box
        // is open. It copies the texts out for checking afterwards and closes the box with Return.
        script.Then<QWidget>([&](QWidget& about) {
            aboutTitle = about.windowTitle();
            // If the label is missing, programName stays empty and the "Carrow" check below fails.
            if (auto* name = about.findChild<QLabel*>("programName")) programName = name->text();
            QTest::keyClick(&about, Qt::Key_Return);
        });
        actions[0]->trigger();
    }
    EXPECT_EQ(aboutTitle, "ﾊﾞｰｼﾞｮﾝ情報");
    EXPECT_TRUE(programName.startsWith("Carrow"));
    // Return closed the about box only and did not reach the installer's default button.
    EXPECT_TRUE(dialog.isVisible());
}

}  // namespace
