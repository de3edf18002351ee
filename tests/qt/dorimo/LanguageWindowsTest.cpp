// The windows in the language chosen at start, from the environment as the programs read it.

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <string>
#include <vector>

#include "browser/BrowserMenu.h"
#include "platform/Language.h"
#include "qt/dorimo/BrowserDialogs.h"
#include "qt/dorimo/BrowserMainWindow.h"
#include "qt/support/QtTestApplication.h"
#include "support/TestPlaces.h"

namespace dorimo {
namespace {

const auto* const kQtApplication = qttest::AddQtApplication("dorimo_language_windows_tests");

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
        for (const auto& [name, value] : GetParam().variables) places.SetEnvironment(name, value);
        UseLanguageOfEnvironment();
        ASSERT_EQ(ShowsJapanese(), !GetParam().english);
    }
    void TearDown() override { UseJapanese(); }

    // The Japanese text or its English, as the environment asks.
    QString Expected(const char16_t* japanese, const char* english) const {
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

INSTANTIATE_TEST_SUITE_P(Environments, LanguageWindowsTest, ::testing::ValuesIn(kEnvironments),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dorimo
