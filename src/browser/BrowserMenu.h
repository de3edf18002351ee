#pragma once

#include <array>
#include <string_view>

namespace dorimo {

// The browser's menu bar: its commands by id and the texts of its two pop-ups.
enum BrowserCommand : int {
    kCommandExit = 32771,
    kCommandRenameRules = 32772,
    kCommandPassword = 32773,
    kCommandAbout = 32774,
    kCommandRefresh = 32775,
    kCommandTargetFolders = 32776,
    kCommandClearPassword = 32777,
    kCommandOpenWithProgram = 32778,
};

struct MenuEntry {
    int command;  // 0: a separator
    std::u16string_view text;
};

struct MenuPopup {
    std::u16string_view title;
    std::array<MenuEntry, 8> entries;  // command 0 with an empty text ends a short pop-up
};

inline constexpr std::array<MenuPopup, 2> kBrowserMenu = {{
    {u"メニュー",
     {{{kCommandRefresh, u"最新の情報に更新(&R)"},
       {0, u"-"},
       {kCommandPassword, u"パスワード入力(&P)"},
       {kCommandClearPassword, u"パスワードクリア(&C)"},
       {0, u"-"},
       {kCommandAbout, u"あばうと(&A)"},
       {kCommandExit, u"終了(&X)"},
       {0, u""}}}},
    {u"設定",
     {{{kCommandOpenWithProgram, u"Openアプリ設定(&O)"},
       {kCommandRenameRules, u"名前変更ルール(&N)"},
       {kCommandTargetFolders, u"対象フォルダ(&F)"},
       {0, u""}}}},
}};

// The about box: the program's title and version.
inline constexpr std::u16string_view kAboutTitle = u"Dorimoのバージョン情報";
inline constexpr std::u16string_view kAboutText = u"Dorimo Version 1.00";

}  // namespace dorimo
