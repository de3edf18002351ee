#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "mail/MailAddress.h"
#include "mail/MailMessage.h"
#include "platform/Translation.h"
#include "settings/SettingsRecord.h"

namespace dorimo {

// What one session delivers, with the command lines already in their wire form. Every field
// has its empty value written out, so that a designated initializer may name only some.
struct MailJob {
    std::u16string smtpServer{};  // "host" or "host:PORT"
    std::u16string popServer{};
    bool popBeforeSmtp = false;
    std::string popUser{};         // ISO-2022-JP
    std::string popPassword{};     // ISO-2022-JP
    std::string mailFromLine{};    // "MAIL FROM:<...>\r\n"
    std::string rcptToLine{};      // "RCPT TO:<...>\r\n"
    std::string rcptCcLine{};      // the same for Cc, or empty
    std::u16string messageFile{};  // the message file, a handheld path
    // Beyond the handheld: the login for SMTP AUTH (UTF-8; used only inside TLS), and whether
    // to give up rather than send over a connection that STARTTLS did not encrypt.
    std::string authUser{};
    std::string authPassword{};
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

// An address of the mail settings that may not go into MAIL FROM or RCPT TO, and why.
struct RefusedAddress {
    enum class Field { From, To, Cc };
    Field field;
    AddressProblem problem;
};
std::optional<RefusedAddress> CheckMailAddresses(const MailSettings& mail);
// What the send-mail window says of it ("宛先のアドレスが正しくありません").
ScreenText RefusedAddressText(RefusedAddress::Field field);

// What keeps a job from being sent: CR, LF or NUL in an address, the POP user or the password
// (the command lines end in their own CR LF only, so no text may end a command early and smuggle
// in another), or a path that is not a mailbox.
enum class JobProblem { None, LineBreak, BadAddress };
JobProblem CheckJob(const MailJob& job);

// Wipes the job's copies of the password (and the user) before it goes.
void WipeCredentials(MailJob& job);

}  // namespace dorimo
