#pragma once

#include <array>
#include <string_view>

#include "platform/Translation.h"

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

// Ends a pop-up shorter than its eight entries.
inline constexpr int kMenuEnd = -1;

struct MenuEntry {
    int command;  // 0: a separator
    ScreenText text;
};

struct MenuPopup {
    ScreenText title;
    std::array<MenuEntry, 8> entries;
};

inline constexpr std::array<MenuPopup, 2> kBrowserMenu = {{
    {Tr(u"メニュー"),
     {{{kCommandRefresh, Tr(u"最新の情報に更新(&R)")},
       {0, {}},
       {kCommandPassword, Tr(u"パスワード入力(&P)")},
       {kCommandClearPassword, Tr(u"パスワードクリア(&C)")},
       {0, {}},
       {kCommandAbout, Tr(u"あばうと(&A)")},
       {kCommandExit, Tr(u"終了(&X)")},
       {kMenuEnd, {}}}}},
    {Tr(u"設定"),
     {{{kCommandOpenWithProgram, Tr(u"Openアプリ設定(&O)")},
       {kCommandRenameRules, Tr(u"名前変更ルール(&N)")},
       {kCommandTargetFolders, Tr(u"対象フォルダ(&F)")},
       {kMenuEnd, {}}}}},
}};

// The about box: the program's title and version.
inline constexpr ScreenText kAboutTitle = Tr(u"Dorimoのバージョン情報");
inline constexpr std::u16string_view kAboutText = u"Dorimo Version 1.00";

}  // namespace dorimo
