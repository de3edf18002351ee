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
#include "mail/MailStatusDialog.h"
#include "mail/MessageFile.h"
#include "mail/SessionResult.h"
#include "platform/Translation.h"
#include "platform/Utf8.h"
#include "settings/SettingsFile.h"

namespace dorimo::cli {
namespace {

namespace fs = std::filesystem;

constexpr int kDefaultTimeLimitSeconds = 120;

struct MailArguments {
    fs::path file;
    std::optional<std::u16string> to;
    int timeLimitSeconds = kDefaultTimeLimitSeconds;
    bool requireTls = false;
};

std::optional<int> ParseSeconds(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1) return std::nullopt;
    return value;
}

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

// Runs the session to its end or the time limit, printing each status text as it changes.
int RunSession(ConsoleHost& host, const MailJob& job, int timeLimitSeconds) {
    MailStatusDialog session(host, job);
    std::u16string shown;
    session.SetStatusChanged([&] {
        if (session.status() == shown) return;
        shown = session.status();
        std::cout << PrintableText(shown) << "\n" << std::flush;
    });
    session.Open();
    const auto deadline = EventLoop::Clock::now() + std::chrono::seconds(timeLimitSeconds);
    if (!host.loop().RunUntil([&] { return session.ended(); }, deadline)) {
        ReportError("mail: no result within " + std::to_string(timeLimitSeconds) + " seconds");
        session.Close();
    }
    return session.stage();
}

int RunMail(std::span<const std::string_view> arguments) {
    int failure = kExitUsage;
    const auto parsed = ParseArguments(arguments, failure);
    if (!parsed) return failure;

    SettingsRecord record;
    ResetToDefaults(record);
    const SettingsFileRead read = LoadSettings(record);
    if (read.error && read.error != std::errc::no_such_file_or_directory) {
        return ReportError("cannot read the settings " + Quoted(SettingsFilePath()) + ": " +
                           read.error.message());
    }
    MailSettings mail = ReadMailSettings(record);
    if (parsed->to) mail.mailTo = *parsed->to;
    if (parsed->requireTls) mail.requireTls = true;  // the stored setting, or this run only
    if (const auto missing = MissingMailSetting(mail); !missing.empty()) {
        return ReportError("mail: " + PrintableText(missing));
    }

    ConsoleHost host;
    const std::u16string messageFile = MessageFilePath();
    MessageFileCleanup cleanup(messageFile);
    const MailContent content =
        MailContentOf(mail, u"\\" + FromUtf8(parsed->file.filename().string()));
    std::cout << PrintableText(Tr(u"メール作成中")) << "\n" << std::flush;
    if (!ComposeMessageFile(host, content, parsed->file, CurrentLocalTime(), messageFile)) {
        return kExitFailure;
    }
    const int stage = RunSession(host, PrepareMailJob(mail, messageFile), parsed->timeLimitSeconds);
    std::cout << PrintableText(SessionResultText(stage)) << "\n";
    // The stage, not the status text, which follows the language.
    return stage == MailStatusDialog::kStageDelivered ? kExitSuccess : kExitFailure;
}

}  // namespace

const CliCommand kMailCommand = {
    "mail",
    "  mail FILE [--to ADDRESS] [--require-tls] [--time-limit SECONDS]\n"
    "                         send FILE as a mail attachment with the stored mail settings\n"
    "                         (servers as HOST[:PORT], addresses, subject, body, POP before\n"
    "                         SMTP); STARTTLS and AUTH with the POP login when the server\n"
    "                         offers them, --require-tls refuses to send without TLS; prints\n"
    "                         each status in the interface's language and exits 0 only when the\n"
    "                         mail was delivered (time limit 120 s)\n",
    RunMail,
};

}  // namespace dorimo::cli
