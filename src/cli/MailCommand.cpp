/*
 * Sends one file as a mail attachment with the stored settings. RunMail parses the arguments,
 * loads the settings over defaults and passes them to SendMail, which applies the options, checks
 * settings, addresses and file, and only then composes the message file. RunSession drives a
 * MailSession on the host's event loop until it stops or the deadline passes. Progress goes to
 * standard output and the reason for a failure to standard error, while the exit code of a session
 * rests on the stage it reached.
 */
#include <charconv>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "cli/CliCommand.h"
#include "cli/ConsoleHost.h"
#include "cli/PictureArguments.h"
#include "cli/PrintableText.h"
#include "crypto/SecureWipe.h"
#include "mail/MailJob.h"
#include "mail/MailSession.h"
#include "mail/MessageFile.h"
#include "mail/SessionResult.h"
#include "platform/CodePage.h"
#include "platform/Translation.h"
#include "platform/Utf8.h"
#include "settings/SettingsFile.h"

namespace dorimo::cli {
namespace {

namespace fs = std::filesystem;

// The help text of kMailCommand states this number too, so change both together.
constexpr int kDefaultTimeLimitSeconds = 120;

struct MailArguments {
    fs::path file;
    std::optional<std::u16string> to;
    int timeLimitSeconds = kDefaultTimeLimitSeconds;
    bool requireTls = false;
};

// The whole text must be a number of at least 1: "90" gives 90, while "90s" leaves a rest unread,
// "0" is below the range and a value too large for int comes back as an error.
std::optional<int> ParseSeconds(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1) return std::nullopt;
    return value;
}

// Options and the file may come in any order, and a repeated --to or --time-limit overwrites the
// earlier value. On a problem the usage message is printed here and its exit code left in failure.
std::optional<MailArguments> ParseArguments(std::span<const std::string_view> arguments,
                                            int& failure) {
    MailArguments parsed;
    bool haveFile = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == "--require-tls") {
            parsed.requireTls = true;
        } else if (argument == "--to" || argument == "--time-limit") {
            if (!hasValue) {
                failure = ReportUsageError("mail: " + std::string(argument) + " needs a value");
                return std::nullopt;
            }
            // Advancing i consumes the value, so the loop does not meet it again as a file name.
            // It is taken as it stands, even when it starts with two dashes.
            const std::string_view value = arguments[++i];
            if (argument == "--to") {
                parsed.to = FromUtf8(value);
            } else if (const auto seconds = ParseSeconds(value)) {
                parsed.timeLimitSeconds = *seconds;
            } else {
                failure = ReportUsageError("mail: --time-limit takes a number of seconds");
                return std::nullopt;
            }
        } else if (!haveFile && !argument.empty() && !argument.starts_with("--")) {
            // Only the first plain argument lands here; a second one, an empty one or an unknown
            // option falls through to the error below.
            parsed.file = fs::path(argument);
            haveFile = true;
        } else {
            failure = ReportUsageError("mail: unexpected argument '" + std::string(argument) + "'");
            return std::nullopt;
        }
    }
    if (!haveFile) {
        failure = ReportUsageError("mail: name the picture to send");
        return std::nullopt;
    }
    return parsed;
}

// A reply as it may reach a terminal, without its line end.
std::string ReplyText(std::string_view reply) {
    while (!reply.empty() && (reply.back() == '\n' || reply.back() == '\r')) reply.remove_suffix(1);
    return PrintableText(MultiByteToWide(reply));
}

// Why the session stopped short of delivery, beside the status text of its stage.
std::string WhyStopped(const MailSession& session) {
    // Where the detail is a server's reply it goes through ReplyText below, since those bytes come
    // from outside and may hold control characters.
    const std::string& detail = session.stopDetail();
    const std::string server = session.phase() == MailSession::Phase::Pop ? "POP" : "SMTP";
    switch (session.stop()) {
        // These give an empty text, which RunSession takes as nothing to report.
        case SessionStop::None:
        case SessionStop::Delivered:
        case SessionStop::Closed:
            return {};
        case SessionStop::LineBreak:
            return "an address, the POP user or the password holds a line break; nothing was sent";
        case SessionStop::BadAddress:
            return "an address is not a mailbox RFC 5321 allows; nothing was sent";
        case SessionStop::NoSocket:
            return "no network connection can be made";
        case SessionStop::ConnectFailed:
            return "cannot connect to the " + server + " server: " + detail;
        case SessionStop::TimedOut:
            return "no accepted reply from the " + server + " server within " +
                   std::to_string(MailSession::kReplyTimeoutMs / 1000) + " seconds" +
                   (detail.empty() ? "" : "; its last reply: " + ReplyText(detail));
        case SessionStop::ReceiveFailed:
            return "the connection to the " + server + " server broke: " + detail;
        case SessionStop::ServerClosed:
            return "the " + server + " server closed the connection" +
                   (detail.empty() ? "" : " after: " + ReplyText(detail));
        case SessionStop::ServerQuit:
            return "the server ended the session before it accepted the message: " +
                   ReplyText(detail);
        case SessionStop::PlainRefused:
            return "the " + server +
                   " server offers no TLS, and connections without TLS are refused";
        case SessionStop::TlsRefused:
            return "the " + server + " server refused TLS (" + ReplyText(detail) +
                   "), and connections without TLS are refused";
        case SessionStop::TlsFailed:
            return "the TLS handshake with the " + server + " server failed";
        case SessionStop::CertificateRejected:
            return "the " + server +
                   " server's certificate was rejected: not trusted, or for another name";
        case SessionStop::SendStalled:
            return "the server stopped taking the message";
    }
    return {};
}

// The views point at string literals, so they stay valid after the return. None breaks out of the
// switch to the empty view.
std::string_view AddressProblemText(AddressProblem problem) {
    switch (problem) {
        case AddressProblem::None:
            break;
        case AddressProblem::TooLong:
            return "it is too long (at most 254 characters, 64 before the @)";
        case AddressProblem::NoDomain:
            return "it has no @ with a domain after it";
        case AddressProblem::BadLocalPart:
            return "it holds a character that may not stand before the @";
        case AddressProblem::BadDomain:
            return "its domain holds a character a domain may not hold";
    }
    return {};
}

// Runs the session until it stops or the time limit passes, printing each status text as it
// changes and, on standard error, why it stopped short.
MailStage RunSession(ConsoleHost& host, MailJob job, int timeLimitSeconds) {
    MailSession session(host, std::move(job));
    std::u16string shown;
    // Set before Start, so that a status change made during the start is printed too. The text
    // last printed is kept in shown, and a notification that brings no new text prints nothing.
    session.SetStatusChanged([&] {
        if (session.status() == shown) return;
        shown = session.status();
        std::cout << PrintableText(shown) << "\n" << std::flush;
    });
    session.Start();
    // One deadline covers the whole session, so slow replies add up against it: with 120 seconds,
    // five replies of 25 seconds each (125) are already too slow.
    const auto deadline = EventLoop::Clock::now() + std::chrono::seconds(timeLimitSeconds);
    const bool stopped =
        host.loop().RunUntil([&] { return session.stop() != SessionStop::None; }, deadline);
    if (!stopped) {
        ReportError("mail: no result within " + std::to_string(timeLimitSeconds) + " seconds");
    }
    // A session still running at the deadline is ended here. The stop reason is read afterwards;
    // if it is then None or Closed, WhyStopped gives no text and the time limit message stands
    // alone.
    session.Close();
    if (const std::string why = WhyStopped(session); !why.empty()) ReportError("mail: " + why);
    return session.stage();
}

int SendMail(const MailArguments& arguments, MailSettings& mail) {
    // The options go into mail before the checks, so the checks judge the values that will be
    // used. The caller's settings object is changed, but nothing here writes it back to the
    // settings file.
    if (arguments.to) mail.mailTo = *arguments.to;
    if (arguments.requireTls) mail.requireTls = true;  // the stored setting, or this run only
    if (const auto missing = MissingMailSetting(mail); !missing.empty()) {
        return ReportError("mail: " + PrintableText(missing));
    }
    if (const auto refused = CheckMailAddresses(mail)) {
        // Indexed by the field's numeric value, so the order must follow its enum.
        static constexpr const char* kFields[] = {"From", "To", "Cc"};
        return ReportError(std::string("mail: the ") + kFields[static_cast<int>(refused->field)] +
                           " address is not a mailbox RFC 5321 allows: " +
                           std::string(AddressProblemText(refused->problem)));
    }
    // Checked before the message file is composed, so an unreadable picture ends the command
    // without a session.
    if (ReportUnreadable("mail", arguments.file)) return kExitFailure;

    ConsoleHost host;
    host.SetSubject("mail: " + Quoted(arguments.file));
    const std::u16string messageFile = MessageFilePath();
    // In place before composing starts, so that its destructor runs on the early return below as
    // well as after the session.
    MessageFileCleanup cleanup(messageFile);
    // The attachment is named in the handheld's form, so "pic.jpg" is passed as "\pic.jpg". The
    // file itself goes to ComposeMessageFile as a host path, so PlaceFile is not needed.
    const MailContent content =
        MailContentOf(mail, u"\\" + FromUtf8(arguments.file.filename().string()));
    std::cout << PrintableText(Tr(u"メール作成中")) << "\n" << std::flush;
    if (!ComposeMessageFile(host, content, arguments.file, CurrentLocalTime(), messageFile)) {
        return kExitFailure;
    }
    const MailStage stage =
        RunSession(host, PrepareMailJob(mail, messageFile), arguments.timeLimitSeconds);
    std::cout << PrintableText(SessionResultText(stage)) << "\n";
    // The stage, not the status text, which follows the language.
    return stage == MailStage::Delivered ? kExitSuccess : kExitFailure;
}

int RunMail(std::span<const std::string_view> arguments) {
    int failure = kExitUsage;
    const auto parsed = ParseArguments(arguments, failure);
    if (!parsed) return failure;

    SettingsRecord record;
    // Defaults come first because a missing settings file is tolerated below, and the record must
    // hold usable values then too.
    ResetToDefaults(record);
    const SettingsFileRead read = LoadSettings(record);
    if (read.error && read.error != std::errc::no_such_file_or_directory) {
        return ReportError("cannot read the settings " + Quoted(SettingsFilePath()) + ": " +
                           read.error.message());
    }
    MailSettings mail = ReadMailSettings(record);
    // Has to follow ReadMailSettings, which takes the password from the record; wiping first would
    // lose it.
    SecureWipe(&record.popPassword, sizeof record.popPassword);
    const int status = SendMail(*parsed, mail);
    // Has to wait until SendMail returns, since the mail job is prepared from these settings.
    WipeText(mail.popPassword);
    return status;
}

}  // namespace

const CliCommand kMailCommand = {
    "mail",
    "  mail FILE [--to ADDRESS] [--require-tls] [--time-limit SECONDS]\n"
    "                         send FILE (a regular file of at most 16 MiB) as a mail attachment\n"
    "                         with the stored mail settings (servers as HOST[:PORT], addresses,\n"
    "                         subject, body, POP before SMTP); STARTTLS (for POP: STLS, or POP3S\n"
    "                         on port 995) and AUTH with the POP login when the server offers\n"
    "                         them, --require-tls refuses to log in or send without TLS; prints\n"
    "                         each status in the interface's language, says on standard error\n"
    "                         why a send stopped, and exits 0 only when the mail was delivered\n"
    "                         (time limit 120 s)\n",
    RunMail,
};

}  // namespace dorimo::cli
