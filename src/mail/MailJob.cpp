/*
 * Turns the mail settings into what a mail session and the message builder take.
 * MissingMailSetting finds gaps, MailContentOf gathers the text of the message, and PrepareMailJob
 * builds the login data and command lines. PrepareMailJob does not check what it builds;
 * IsSafeToSend does that on the finished job, so it has to be asked before the job is used.
 */
#include "mail/MailJob.h"

#include "mail/MailText.h"
#include "mail/ToJisConverter.h"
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

}  // namespace

std::u16string_view MissingMailSetting(const MailSettings& mail) {
    if (mail.smtpServer.empty()) return u"SMTPサーバーを設定して下さい";
    if (mail.mailTo.empty()) return u"宛先を入れてください";
    if (mail.mailFrom.empty()) return u"差出人を入れてください";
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

// The converted strings are examined, not the settings, so a line break that arose in the
// conversion would be noticed as well.
bool IsSafeToSend(const MailJob& job) {
    return !HasLineBreakOrNul(job.popUser) && !HasLineBreakOrNul(job.popPassword) &&
           !HasLineBreakOrNul(job.authUser) && !HasLineBreakOrNul(job.authPassword) &&
           IsOneLine(job.mailFromLine) && IsOneLine(job.rcptToLine) &&
           (job.rcptCcLine.empty() || IsOneLine(job.rcptCcLine));
}

}  // namespace dorimo
