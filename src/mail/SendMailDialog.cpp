/*
 * Takes a mail from its settings to its delivery: check, confirm, dial if wanted, compose, run the
 * session window, hang up. The edit dialogs work on their own values, which reach mail_ only on
 * OK. dialled_ names the connection opened here and is empty otherwise; Send, Closing and the
 * destructor all end it through HangUp. Status and button changes are announced through Changed.
 */
#include "mail/SendMailDialog.h"

#include "mail/DialupSettingsDialog.h"
#include "mail/MailJob.h"
#include "mail/MailSettingsDialog.h"
#include "mail/MailStatusDialog.h"
#include "mail/MailTextDialog.h"
#include "mail/MessageFile.h"
#include "mail/SessionResult.h"
#include "platform/Translation.h"

namespace dorimo {
namespace {

constexpr ScreenText kNoEntry = Tr(u"接続先を設定して下さい");
constexpr ScreenText kDialFailed = Tr(u"ダイヤルアップに失敗しました。");
constexpr ScreenText kConfirm = Tr(u"メール送信を実行しますか？");
constexpr ScreenText kConfirmDialling = Tr(u"%sで接続しメール送信しますか？");
constexpr ScreenText kDialling = Tr(u"モデム接続中");
constexpr ScreenText kConnecting = Tr(u"接続中");
constexpr ScreenText kComposing = Tr(u"メール作成中");
constexpr ScreenText kHangingUp = Tr(u"モデム切断中");

}  // namespace

SendMailDialog::SendMailDialog(Host& host, SettingsRecord& record, MailSettings mail,
                               std::filesystem::path picture, std::u16string pictureName,
                               Dialup& dialup, const PixelBuffer* preview)
    : host_(host),
      record_(record),
      mail_(std::move(mail)),
      picture_(std::move(picture)),
      pictureName_(std::move(pictureName)),
      dialup_(dialup),
      preview_(preview),
      status_(kIdle) {}

SendMailDialog::~SendMailDialog() {
    // With a connection still up, this sets a status and so calls changed_; whatever that callback
    // uses must still exist at this point.
    HangUp();
}

void SendMailDialog::Open() {
    dialled_.clear();
    SetStatus(kIdle);
}

std::u16string SendMailDialog::RecipientText() const {
    return FillIn(Tr(u"宛先：%s"), mail_.mailTo);
}

void SendMailDialog::EditMailSettings() {
    MailSettingsDialog dialog(record_, mail_);
    if (host_.RunModal(dialog) != DialogResult::Ok) return;
    mail_.smtpServer = dialog.smtpServer;
    mail_.mailFrom = dialog.from;
    mail_.mailTo = dialog.to;
    mail_.mailCc = dialog.cc;
    mail_.popBeforeSmtp = dialog.popBeforeSmtp;
    mail_.popServer = dialog.popServer;
    mail_.requireTls = dialog.requireTls;
    mail_.popUser = dialog.popUser;
    mail_.popPassword = dialog.popPassword;
    // The address enters the history when the settings are accepted, whether or not a mail is sent
    // afterwards.
    RememberToAddress(record_, mail_.mailTo);
    Changed();
}

void SendMailDialog::EditDialup() {
    DialupSettingsDialog dialog(dialup_, mail_.dialEntry, mail_.noConnectionCheck);
    if (host_.RunModal(dialog) != DialogResult::Ok) return;
    mail_.dialEntry = dialog.SelectedEntry();
    mail_.noConnectionCheck = dialog.noConnectionCheck;
}

void SendMailDialog::EditText() {
    MailTextDialog dialog(mail_.mailSubject, mail_.mailBody);
    if (host_.RunModal(dialog) != DialogResult::Ok) return;
    mail_.mailSubject = dialog.subject;
    mail_.mailBody = dialog.body;
}

// Shows one problem at a time, in the order missing setting, missing dial-up entry, refused
// address, and asks for confirmation only when there is none. Nothing is dialled or written before
// the user agrees.
void SendMailDialog::Send() {
    std::u16string_view missing = MissingMailSetting(mail_);
    if (missing.empty() && mail_.viaModem && mail_.dialEntry.empty()) missing = kNoEntry;
    // The addresses are checked in any case, but the result counts only if no earlier problem was
    // found.
    if (const auto refused = CheckMailAddresses(mail_); missing.empty() && refused) {
        missing = RefusedAddressText(refused->field);
    }
    if (!missing.empty()) {
        host_.ShowMessage(missing, MessageButtons::Ok);
        return;
    }
    const std::u16string question =
        mail_.viaModem ? FillIn(kConfirmDialling, mail_.dialEntry) : std::u16string(kConfirm);
    if (host_.ShowMessage(question, MessageButtons::OkCancel, MessageIcon::Question) !=
        MessageAnswer::Ok) {
        return;
    }
    // Dialling may handle window messages while it waits, and the session window is modal, so the
    // buttons are switched off and the change announced before either begins.
    buttonsEnabled_ = false;
    Changed();
    std::optional<MailStage> stage;
    // The stage stays empty when dialling or composing fails; otherwise it is the one the session
    // had reached when its window closed.
    if (!mail_.viaModem || Dial()) stage = ComposeAndDeliver();
    // Must come before the final SetStatus, since hanging up sets a status of its own that would
    // replace the result.
    HangUp();
    buttonsEnabled_ = true;
    // A failure before the session (dialling, composing) leaves the line idle.
    SetStatus(stage ? SessionResultText(*stage) : kIdle);
}

// True means that sending can go on, either over a connection found active or over one just
// dialled. Only the second fills dialled_.
bool SendMailDialog::Dial() {
    if (mail_.dialEntry.empty()) {
        host_.ShowMessage(kNoEntry, MessageButtons::Ok);
        return false;
    }
    if (!mail_.noConnectionCheck) {
        const auto active = dialup_.ActiveConnections();
        // If the active connections cannot be found out, dialling goes ahead as if there were
        // none.
        if (active) {
            for (const std::u16string& name : *active) {
                // A system connection does not count as being online, so the search goes on past
                // it.
                if (!IsSystemConnectionName(name)) return true;  // online already: no dialling
            }
        }
    }
    SetStatus(kDialling);
    if (!dialup_.Dial(mail_.dialEntry)) {
        host_.ShowMessage(kDialFailed, MessageButtons::Ok);
        return false;
    }
    // Recorded only after success, so a failed attempt leaves HangUp nothing to do.
    dialled_ = mail_.dialEntry;
    return true;
}

std::optional<MailStage> SendMailDialog::ComposeAndDeliver() {
    SetStatus(kConnecting);
    SetStatus(kComposing);
    const std::u16string messageFile = MessageFilePath();
    // Declared before the window so that it is destroyed after it: the session reads this file
    // while it streams the message. It also covers the early return when composing fails.
    MessageFileCleanup cleanup(messageFile);
    if (!ComposeMessageFile(host_, MailContentOf(mail_, pictureName_), picture_, CurrentLocalTime(),
                            messageFile)) {
        return std::nullopt;
    }
    MailStatusDialog window(host_, PrepareMailJob(mail_, messageFile));
    host_.RunModal(window);
    // Read while the window still exists, as the session is part of it.
    return window.session().stage();
}

// Only a connection this dialog dialled itself; one found active is never hung up.
void SendMailDialog::HangUp() {
    if (dialled_.empty()) return;
    SetStatus(kHangingUp);
    dialup_.HangUp(dialled_);
    // Clearing the name makes later calls do nothing, so Closing and the destructor may follow
    // Send without hanging up twice.
    dialled_.clear();
}

void SendMailDialog::Closing() {
    HangUp();
}

void SendMailDialog::SetStatus(std::u16string_view status) {
    status_ = status;
    Changed();
}

void SendMailDialog::Changed() {
    // The callback is optional; without one the state changes silently.
    if (changed_) changed_();
}

}  // namespace dorimo
