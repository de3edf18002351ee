#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Host.h"
#include "platform/Translation.h"
#include "settings/KeyAction.h"
#include "settings/SettingsRecord.h"

namespace dorimo {

// The key settings dialog "キー設定": a working copy of the key table edited line by line, the
// "アプリボタンも使用する" and "ペン飛び防止" boxes. The front end writes its controls into the
// fields before each button's handler and shows the fields again afterwards; the caller copies
// Result() and penSkipGuard back after OK.
class KeySettingsDialog final : public DialogModel {
  public:
    static constexpr ScreenText kTitle = Tr(u"キー設定");
    static constexpr ScreenText kCaptureText = Tr(u"Key");
    static constexpr ScreenText kAppButtonsText = Tr(u"アプリボタンも使用する");
    static constexpr ScreenText kPenSkipText = Tr(u"ペン飛び防止");
    static constexpr ScreenText kFull = Tr(u"30個迄設定できます");
    static constexpr ScreenText kBadKeyCode = Tr(u"0 から 65535 までの整数を入力してください。");
    static constexpr int kMaxKeyCode = 65535;
    // The names of the actions in code order, as the action list shows them.
    static constexpr std::array<ScreenText, kKeyActionCount> kActionNames = {
        Tr(u"無効"),
        Tr(u"拡大"),
        Tr(u"縮小"),
        Tr(u"次の色/薄色"),
        Tr(u"前の色/濃色"),
        Tr(u"保存"),
        Tr(u"やり直し"),
        Tr(u"次のツール"),
        Tr(u"前のツール"),
        Tr(u"消しゴム切り替え"),
        Tr(u"閲覧切り替え"),
        Tr(u"スポイト（ボタン押続）"),
        Tr(u"ファイルメニュー"),
        Tr(u"ツールメニュー"),
        Tr(u"カラーメニュー"),
        Tr(u"ツール/次のアイテム"),
        Tr(u"ツール/前のアイテム"),
        Tr(u"ツール/固有Ａ"),
        Tr(u"ツール/固有Ｂ"),
        Tr(u"プレビュー表示（ボタン押続）"),
    };

    KeySettingsDialog(Host& host, const KeyTable& keys, bool penSkipGuard);

    // The list's lines, "%.3d : %s" for each entry in use: key code and action name.
    std::vector<std::u16string> Lines() const;

    // The key code edit's text into keyCode: digits only, 0 to kMaxKeyCode. Anything else is
    // refused with a message and keyCode stays; the button that asked does nothing then.
    bool TakeKeyCodeText(std::u16string_view text);

    // "追加": appends {keyCode, actionIndex} and selects it; with 30 entries shows kFull.
    void Add();
    // "置換": overwrites the selected entry.
    void Replace();
    // "削除": removes the selected entry and selects the line before it (or line 0, if any).
    void Delete();
    // A click on a list line shows its entry's action and key code.
    void Select(int line);
    // "Key": the key capture dialog; a captured key's code goes into keyCode.
    void CaptureKey();
    // What the caller copies back after OK: the edited entries with the application-buttons box.
    KeyTable Result() const;

    KeyTable keys;
    bool useAppButtons = false;
    bool penSkipGuard = false;
    int actionIndex = 0;
    int keyCode = 0;
    int selection = -1;  // the selected line, −1 none

  private:
    bool HasSelection() const { return selection >= 0 && selection < keys.keyCount; }

    Host& host_;
};

}  // namespace dorimo
