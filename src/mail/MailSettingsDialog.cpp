/*
 * Copies the mail settings into editable fields and keeps a wide-string copy of the address
 * history, emptied together with the record's.
 */
#include "mail/MailSettingsDialog.h"

namespace dorimo {

MailSettingsDialog::MailSettingsDialog(SettingsRecord& record, const MailSettings& mail)
    : smtpServer(mail.smtpServer),
      from(mail.mailFrom),
      to(mail.mailTo),
      cc(mail.mailCc),
      popBeforeSmtp(mail.popBeforeSmtp),
      popServer(mail.popServer),
      popUser(mail.popUser),
      popPassword(mail.popPassword),
      requireTls(mail.requireTls),
      record_(record) {
    for (const MailField& entry : record.UsedToHistory()) history_.emplace_back(entry.View());
}

void MailSettingsDialog::ClearHistory() {
    // Both go together, so the open list shows no address the record has dropped.
    history_.clear();
    ClearToHistory(record_);
}

}  // namespace dorimo
