#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "mail/Dialup.h"
#include "mail/SessionResult.h"
#include "platform/Host.h"
#include "platform/PixelBuffer.h"
#include "platform/Translation.h"
#include "settings/SettingsRecord.h"

namespace dorimo {

// The send-mail window's logic (title "メール送信"): it sends the picture selected in the
// browser as an attachment, with the mail settings it works on (the browser copies them back
// into the record afterwards), and opens the settings, dial-up and text dialogs.
class SendMailDialog final : public DialogModel {
  public:
    static constexpr ScreenText kTitle = Tr(u"メール送信");
    static constexpr ScreenText kViaModem = Tr(u"モデム経由");

    // `picture` is the file to attach; `pictureName` the name the message gives it (its path as
    // the browser knows it). `preview` is the browser's preview, drawn unscaled; may be null.
    SendMailDialog(Host& host, SettingsRecord& record, MailSettings mail,
                   std::filesystem::path picture, std::u16string pictureName, Dialup& dialup,
                   const PixelBuffer* preview = nullptr);
    ~SendMailDialog() override;
    SendMailDialog(const SendMailDialog&) = delete;
    SendMailDialog& operator=(const SendMailDialog&) = delete;

    // The window has opened.
    void Open();
    // Buttons "SMTP/送信先 設定", "接続先設定", "本文編集" and "送信".
    void EditMailSettings();
    void EditDialup();
    void EditText();
    void Send();
    // The window closes: a connection this dialog dialled is hung up.
    void Closing();

    // Check box "モデム経由".
    void SetViaModem(bool on) { mail_.viaModem = on; }

    const MailSettings& mail() const { return mail_; }
    const std::u16string& status() const { return status_; }
    std::u16string RecipientText() const;
    // The five buttons are disabled while a send runs.
    bool buttonsEnabled() const { return buttonsEnabled_; }
    const PixelBuffer* preview() const { return preview_; }
    // The front end repaints when the status, the recipient or the buttons change.
    void SetChanged(std::function<void()> changed) { changed_ = std::move(changed); }

  private:
    bool Dial();
    void HangUp();
    // Composes and runs the session; the stage it ended at, or nothing when composing failed.
    std::optional<MailStage> ComposeAndDeliver();
    void SetStatus(std::u16string_view status);
    void Changed();

    Host& host_;
    SettingsRecord& record_;
    MailSettings mail_;
    std::filesystem::path picture_;
    std::u16string pictureName_;
    Dialup& dialup_;
    const PixelBuffer* preview_;
    std::u16string dialled_;  // the entry this dialog dialled, empty when none
    std::u16string status_;
    bool buttonsEnabled_ = true;
    std::function<void()> changed_;
};

}  // namespace dorimo
