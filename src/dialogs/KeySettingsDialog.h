#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Host.h"
#include "settings/KeyAction.h"
#include "settings/SettingsRecord.h"

namespace dorimo {

// The key settings dialog "キー設定": a working copy of the key table edited line by line, the
// "アプリボタンも使用する" and "ペン飛び防止" boxes. The front end writes its controls into the
// fields before each button's handler and shows the fields again afterwards; the caller copies
// Result() and penSkipGuard back after OK.
class KeySettingsDialog final : public DialogModel {
  public:
    static constexpr const char16_t* kTitle = u"キー設定";
    static constexpr const char16_t* kCaptureText = u"Key";
    static constexpr const char16_t* kAppButtonsText = u"アプリボタンも使用する";
    static constexpr const char16_t* kPenSkipText = u"ペン飛び防止";
    static constexpr const char16_t* kFull = u"30個迄設定できます";
    static constexpr const char16_t* kBadKeyCode = u"0 から 65535 までの整数を入力してください。";
    static constexpr int kMaxKeyCode = 65535;
    // The names of the actions in code order, as the action list shows them.
    static constexpr std::array<const char16_t*, kKeyActionCount> kActionNames = {
        u"無効",
        u"拡大",
        u"縮小",
        u"次の色/薄色",
        u"前の色/濃色",
        u"保存",
        u"やり直し",
        u"次のツール",
        u"前のツール",
        u"消しゴム切り替え",
        u"閲覧切り替え",
        u"スポイト（ボタン押続）",
        u"ファイルメニュー",
        u"ツールメニュー",
        u"カラーメニュー",
        u"ツール/次のアイテム",
        u"ツール/前のアイテム",
        u"ツール/固有Ａ",
        u"ツール/固有Ｂ",
        u"プレビュー表示（ボタン押続）",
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
