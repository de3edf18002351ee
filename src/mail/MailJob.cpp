#include "mail/MailJob.h"

#include "crypto/SecureWipe.h"
#include "mail/MailText.h"
#include "mail/ToJisConverter.h"
#include "platform/Translation.h"
#include "platform/Utf8.h"

namespace dorimo {
namespace {

std::string CommandLine(std::u16string_view format, std::u16string_view address) {
    // The format must contain "%s", since replace throws when find returns npos. Only that first
    // "%s" is filled in; one inside the address stays as text.
    std::u16string line(format);
    line.replace(line.find(u"%s"), 2, address);
    return ToJisConverter(line);
}

// A command line holds no line break but its final CR LF.
bool IsOneLine(std::string_view line) {
    // An address "a", CR LF, "b" leaves a line break inside the line once the final two characters
    // are taken off, and the line is rejected.
    return line.ends_with("\r\n") && !HasLineBreakOrNul(line.substr(0, line.size() - 2));
}

// The mailbox between the "<" and the ">" that ends a command line.
bool HoldsMailbox(std::string_view line) {
    const std::size_t open = line.find('<');
    if (open == std::string_view::npos || !line.ends_with(">\r\n")) return false;
    return CheckMailbox(line.substr(open + 1, line.size() - 3 - (open + 1))) ==
           AddressProblem::None;
}

}  // namespace

std::u16string_view MissingMailSetting(const MailSettings& mail) {
    if (mail.smtpServer.empty()) return Tr(u"SMTPサーバーを設定して下さい");
    if (mail.mailTo.empty()) return Tr(u"宛先を入れてください");
    if (mail.mailFrom.empty()) return Tr(u"差出人を入れてください");
    return {};
}

// An empty subject is passed on as it is; BuildMailMessage puts in the substitute.
MailContent MailContentOf(const MailSettings& mail, std::u16string attachmentName) {
    return {.attachmentName = std::move(attachmentName),
            .subject = mail.mailSubject,
            .body = mail.mailBody,
            .from = mail.mailFrom,
            .to = mail.mailTo,
            .cc = mail.mailCc};
}

MailJob PrepareMailJob(const MailSettings& mail, std::u16string messageFile) {
    // The same POP user and password are stored in two encodings, ISO-2022-JP for the POP login
    // and UTF-8 for SMTP AUTH. Without a Cc address its line stays empty, which IsSafeToSend
    // accepts.
    return {.smtpServer = mail.smtpServer,
            .popServer = mail.popServer,
            .popBeforeSmtp = mail.popBeforeSmtp,
            .popUser = ToJisConverter(mail.popUser),
            .popPassword = ToJisConverter(mail.popPassword),
            .mailFromLine = CommandLine(u"MAIL FROM:<%s>\r\n", mail.mailFrom),
            .rcptToLine = CommandLine(u"RCPT TO:<%s>\r\n", mail.mailTo),
            .rcptCcLine =
                mail.mailCc.empty() ? std::string() : CommandLine(u"RCPT TO:<%s>\r\n", mail.mailCc),
            .messageFile = std::move(messageFile),
            .authUser = ToUtf8(mail.popUser),
            .authPassword = ToUtf8(mail.popPassword),
            .refusePlain = mail.requireTls};
}

std::optional<RefusedAddress> CheckMailAddresses(const MailSettings& mail) {
    using Field = RefusedAddress::Field;
    const std::pair<Field, const std::u16string*> fields[] = {
        {Field::From, &mail.mailFrom}, {Field::To, &mail.mailTo}, {Field::Cc, &mail.mailCc}};
    for (const auto& [field, address] : fields) {
        if (field == Field::Cc && address->empty()) continue;
        const AddressProblem problem = CheckMailbox(ToUtf8(*address));
        if (problem != AddressProblem::None) return RefusedAddress{field, problem};
    }
    return std::nullopt;
}

ScreenText RefusedAddressText(RefusedAddress::Field field) {
    switch (field) {
        case RefusedAddress::Field::From:
            return Tr(u"差出人のアドレスが正しくありません");
        case RefusedAddress::Field::To:
            return Tr(u"宛先のアドレスが正しくありません");
        case RefusedAddress::Field::Cc:
            return Tr(u"Ccのアドレスが正しくありません");
    }
    return {};
}

JobProblem CheckJob(const MailJob& job) {
    const bool oneLine = !HasLineBreakOrNul(job.popUser) && !HasLineBreakOrNul(job.popPassword) &&
                         !HasLineBreakOrNul(job.authUser) && !HasLineBreakOrNul(job.authPassword) &&
                         IsOneLine(job.mailFromLine) && IsOneLine(job.rcptToLine) &&
                         (job.rcptCcLine.empty() || IsOneLine(job.rcptCcLine));
    if (!oneLine) return JobProblem::LineBreak;
    const bool mailboxes = HoldsMailbox(job.mailFromLine) && HoldsMailbox(job.rcptToLine) &&
                           (job.rcptCcLine.empty() || HoldsMailbox(job.rcptCcLine));
    return mailboxes ? JobProblem::None : JobProblem::BadAddress;
}

void WipeCredentials(MailJob& job) {
    WipeText(job.popUser);
    WipeText(job.popPassword);
    WipeText(job.authUser);
    WipeText(job.authPassword);
}

}  // namespace dorimo
