#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Host.h"
#include "platform/Translation.h"
#include "settings/SettingsRecord.h"

namespace dorimo {

// The rename-rules dialog "名前変更設定": the record's rename rules, edited in place (there is no
// cancel). The front end writes its edits into namePattern, widthText and heightText and the list
// selection into ruleIndex before each button's handler, and shows the fields again afterwards.
class RenameRulesDialog final : public DialogModel {
  public:
    static constexpr ScreenText kTitle = Tr(u"名前変更設定");
    static constexpr ScreenText kRuleLabel = Tr(u"ファイル名変更ルール");
    static constexpr ScreenText kSizeLabel = Tr(u"画像サイズ");
    static constexpr ScreenText kTimes = Tr(u"Ｘ");
    static constexpr ScreenText kFull = Tr(u"登録出来るルールは30迄です");
    static constexpr ScreenText kHelp =
        Tr(u"半角の「%」との組み合わせでファイル作成日時をファイル名に使用する事が出来ます。\n\n"
           u"　%y\t年\n　%m\t月\n　%d\t日\n　%H\t時\n　%M\t分\n　%S\t秒\n　%_\t%\n\n"
           u"%y等、そのまま「%y」として入力したい場合は「%_y」と入力して下さい。");
    static constexpr ScreenText kBadSize = Tr(u"画像サイズには数字を入力して下さい。");
    static constexpr std::size_t kMaxPatternLength = 32;
    static constexpr std::size_t kMaxSizeDigits = 5;

    RenameRulesDialog(Host& host, SettingsRecord& settings);

    // One line per rule: "%dx%d : %s" with width, height and pattern.
    std::vector<std::u16string> Lines() const;

    // "追加": appends the rule in the edits; the 31st is refused with kFull.
    void Add();
    // "置換": overwrites the selected rule with the edits.
    void Replace();
    // "削除": removes the selected rule and selects the one now in its place (or the new last).
    void Delete();
    // A click on a list line puts that rule into the edits.
    void Select(int line);
    // "？": the date codes explained.
    void Help();

    std::u16string namePattern;
    std::u16string widthText;
    std::u16string heightText;
    int ruleIndex = -1;

  private:
    int Count() const;
    // The edits as a rule; an empty or non-numeric size or a pattern that is not a plain file
    // name is refused with a message, and the button does nothing then.
    bool TakeEdits(RenameRule& rule);

    Host& host_;
    SettingsRecord& settings_;
};

}  // namespace dorimo
