#pragma once

#include <string>
#include <string_view>

#include "mail/MailMessage.h"
#include "settings/SettingsRecord.h"

namespace dorimo {

// What one session delivers, with the command lines already in their wire form.
struct MailJob {
    std::u16string smtpServer;  // "host" or "host:PORT"
    std::u16string popServer;
    bool popBeforeSmtp = false;
    std::string popUser;         // ISO-2022-JP
    std::string popPassword;     // ISO-2022-JP
    std::string mailFromLine;    // "MAIL FROM:<...>\r\n"
    std::string rcptToLine;      // "RCPT TO:<...>\r\n"
    std::string rcptCcLine;      // the same for Cc, or empty
    std::u16string messageFile;  // the message file, a handheld path
    // Beyond the handheld: the login for SMTP AUTH (UTF-8; used only inside TLS), and whether
    // to give up rather than send over a connection that STARTTLS did not encrypt.
    std::string authUser;
    std::string authPassword;
    bool refusePlain = false;
};

// The first setting a send cannot do without, as the message that asks for it: the SMTP
// server, the To address, the From address; empty when all are there.
std::u16string_view MissingMailSetting(const MailSettings& mail);

// What the message says for the mail settings, the picture named `attachmentName`.
MailContent MailContentOf(const MailSettings& mail, std::u16string attachmentName);

// The job for the mail settings and a composed message file; plain connections are refused when
// the settings require TLS.
MailJob PrepareMailJob(const MailSettings& mail, std::u16string messageFile);

// Whether every address, the POP user and the password are free of CR, LF and NUL (the
// command lines end in their own CR LF only), so that no text can end a command early and
// smuggle in another.
bool IsSafeToSend(const MailJob& job);

}  // namespace dorimo
