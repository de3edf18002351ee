#pragma once

#include <string>
#include <vector>

#include "platform/Host.h"
#include "platform/Translation.h"
#include "settings/SettingsRecord.h"

namespace dorimo {

// Servers and addresses (title "メール設定"), edited on copies; the To box offers the history
// of the settings record, which "履歴C" empties at once, whatever button ends the dialog.
class MailSettingsDialog final : public DialogModel {
  public:
    static constexpr ScreenText kTitle = Tr(u"メール設定");
    static constexpr ScreenText kOneEach = Tr(u"ToとCcには１件づつ指定出来ます。");
    static constexpr ScreenText kPopBeforeSmtp = Tr(u"POP Before SMTP（オプション）");
    static constexpr ScreenText kRequireTls = Tr(u"暗号化されない接続では送信しない");
    static constexpr std::size_t kFieldLimit = 254;
    // What the record's To field holds, so that no address is cut when it is stored.
    static constexpr std::size_t kToLimit = MailField::kMaxLength;

    // The record's history is read, and cleared by "履歴C"; the values are copies.
    MailSettingsDialog(SettingsRecord& record, const MailSettings& mail);

    // Button "履歴C".
    void ClearHistory();
    // The To box's list, most recent first.
    const std::vector<std::u16string>& history() const { return history_; }

    std::u16string smtpServer;
    std::u16string from;
    std::u16string to;
    std::u16string cc;
    bool popBeforeSmtp = false;
    std::u16string popServer;
    std::u16string popUser;
    std::u16string popPassword;
    bool requireTls = false;

  private:
    SettingsRecord& record_;
    std::vector<std::u16string> history_;
};

}  // namespace dorimo
