/*
 * Prints a settings file as "name: value" lines, or writes one that holds the defaults. The
 * arguments are sorted into an action, an optional file and the force flag, and are fully checked
 * before either action touches a file. Both actions work on a SettingsRecord of their own and
 * recognise a foreign file by its size alone. Showing treats a missing file as an error only if
 * the user named it; resetting examines what already stands at the path before it saves.
 */
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/CliCommand.h"
#include "cli/PictureArguments.h"
#include "cli/PrintableText.h"
#include "settings/SettingsFile.h"

namespace dorimo::cli {
namespace {

namespace fs = std::filesystem;

// The POP password is never shown, only whether one is set.
constexpr std::string_view kHiddenPassword = "********";

// "name: value", or "name:" when the value is empty.
void Line(std::ostream& out, std::string_view name, const std::string& value) {
    out << name << ":" << (value.empty() ? "" : " ") << value << "\n";
}
void Line(std::ostream& out, std::string_view name, std::int32_t value) {
    Line(out, name, std::to_string(value));
}
// Stored text passes through PrintableText, so a mail body of "a", CR, LF, "b" stays on one line
// as "a<CR><LF>b".
void Line(std::ostream& out, std::string_view name, std::u16string_view text) {
    Line(out, name, PrintableText(text));
}

// One line per entry in use: "name[i]: value".
template <typename Entries, typename Show>
void PrintList(std::ostream& out, std::string_view name, const Entries& entries, Show show) {
    // Numbered from 0, so the first folder is "folders[0]". An empty list prints nothing.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Line(out, std::string(name) + "[" + std::to_string(i) + "]", show(entries[i]));
    }
}

// Goes through the record field by field, with each list after its count. A field added to the
// record appears in the output only once it has a line here.
void PrintRecord(std::ostream& out, const SettingsRecord& r) {
    Line(out, "folderCount", r.folderCount);
    PrintList(out, "folders", r.UsedFolders(),
              [](const PathField& folder) { return folder.View(); });
    Line(out, "ruleCount", r.ruleCount);
    // Gives lines such as "renameRules[0]: 320x240 : pattern". The result is a std::string, which
    // Line does not escape, so the pattern is escaped here.
    PrintList(out, "renameRules", r.UsedRenameRules(), [](const RenameRule& rule) {
        return std::to_string(rule.ruleWidth) + "x" + std::to_string(rule.ruleHeight) + " : " +
               PrintableText(rule.namePattern.View());
    });
    Line(out, "smtpServer", r.smtpServer.View());
    Line(out, "mailFrom", r.mailFrom.View());
    Line(out, "mailTo", r.mailTo.View());
    Line(out, "mailCc", r.mailCc.View());
    Line(out, "toHistoryCount", r.toHistoryCount);
    PrintList(out, "toHistory", r.UsedToHistory(), [](const MailField& to) { return to.View(); });
    Line(out, "mailSubject", r.mailSubject.View());
    Line(out, "mailBody", r.mailBody.View());
    Line(out, "popBeforeSmtp", r.popBeforeSmtp);
    Line(out, "popServer", r.popServer.View());
    Line(out, "requireTls", r.requireTls);
    Line(out, "popUser", r.popUser.View());
    // The conversion to std::string is spelled out because a string_view does not turn into one
    // implicitly. An unset password prints just "popPassword:".
    Line(out, "popPassword", std::string(r.popPassword.Empty() ? "" : kHiddenPassword));
    Line(out, "viaModem", r.viaModem);
    Line(out, "dialEntry", r.dialEntry.View());
    Line(out, "noConnectionCheck", r.noConnectionCheck);
    Line(out, "openWithProgram", r.openWithProgram.View());
    Line(out, "keyCount", r.keyTable.keyCount);
    PrintList(out, "keyTable", r.keyTable.Used(), [](const KeyAssignment& entry) {
        return "key " + std::to_string(entry.keyCode) + " action " +
               std::to_string(static_cast<int>(entry.action));
    });
    Line(out, "useAppButtons", r.keyTable.useAppButtons);
    Line(out, "penSkipGuard", r.penSkipGuard);
    Line(out, "penFile", r.penFile.View());
    Line(out, "penAntialias", r.penAntialias);
    Line(out, "penDensity", r.penDensity);
    Line(out, "penTip", r.penTip);
    Line(out, "eraserFile", r.eraserFile.View());
    Line(out, "eraserAntialias", r.eraserAntialias);
    Line(out, "eraserDensity", r.eraserDensity);
    Line(out, "eraserTip", r.eraserTip);
    Line(out, "jpegQuality", r.jpegQuality);
    Line(out, "fillTolerance", r.fillTolerance);
    Line(out, "paletteFile", r.paletteFile.View());
}

// Settings files have one size; anything else was never written as one.
std::optional<std::uintmax_t> SizeIfNotASettingsFile(const fs::path& file) {
    // A file whose size cannot be read also gives nothing, so an empty result does not prove that
    // the file is a settings file.
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    if (error || size == kSettingsFileSize) return std::nullopt;
    return size;
}

std::string NotASettingsFile(const fs::path& file, std::uintmax_t size) {
    return Quoted(file) + " is not a dorimo settings file (" + std::to_string(size) +
           " bytes; a settings file has " + std::to_string(kSettingsFileSize) + ")";
}

// `named` tells whether the user gave the file; only the default file may be missing.
int Show(const fs::path& file, bool named) {
    SettingsRecord record;
    const SettingsFileRead read = LoadSettings(record, file);
    // Separates a file that does not exist from one that is there but cannot be opened, for
    // example for lack of permission.
    const bool missing = !read.opened && read.error == std::errc::no_such_file_or_directory;
    // A missing default file is the one error let through, and is marked as such in the "file:"
    // line below.
    if (read.error && (named || !missing)) {
        return ReportError("cannot read " + Quoted(file) + ": " + read.error.message());
    }
    // The condition asks whether there is a size, not whether it is nonzero, so an empty file is
    // reported with 0 bytes.
    if (const auto size = read.opened ? SizeIfNotASettingsFile(file) : std::nullopt) {
        return ReportError("settings show: " + NotASettingsFile(file, *size));
    }
    std::cout << "file: " << PrintableName(file) << (missing ? " (none yet: the defaults)" : "")
              << "\n";
    PrintRecord(std::cout, record);
    return kExitSuccess;
}

int Reset(const fs::path& file, bool force) {
    std::error_code error;
    const bool exists = fs::exists(fs::symlink_status(file, error));
    if (exists && !force) {
        // Asked before the size, because std::filesystem::file_size promises no meaningful size
        // for a folder.
        if (fs::is_directory(file, error)) {
            return ReportError("settings reset: " + Quoted(file) + " is a folder");
        }
        // A file of the right size is overwritten without --force, so a second reset of the same
        // file goes through.
        if (const auto size = SizeIfNotASettingsFile(file)) {
            return ReportError("settings reset: " + NotASettingsFile(file, *size) +
                               "; give --force to replace it");
        }
    }
    SettingsRecord record;
    ResetToDefaults(record);
    if (const std::error_code error = SaveSettings(record, file)) {
        return ReportError("cannot write " + Quoted(file) + ": " + error.message());
    }
    std::cout << "wrote the default settings to " << PrintableName(file) << "\n";
    return kExitSuccess;
}

// --force may stand anywhere among the words, as it is taken out before they are counted and given
// their places.
int RunSettings(std::span<const std::string_view> arguments) {
    std::vector<std::string_view> words;
    bool force = false;
    for (const std::string_view argument : arguments) {
        if (argument == "--force") {
            force = true;
        } else {
            words.push_back(argument);
        }
    }
    if (words.empty()) return ReportUsageError("settings: say 'show' or 'reset'");
    if (words.size() > 2) return ReportUsageError("settings: too many arguments");
    const std::string_view action = words[0];
    if (action != "show" && action != "reset") {
        return ReportUsageError("settings: unknown action '" + std::string(action) + "'");
    }
    // Showing writes nothing, so the flag is refused there rather than ignored.
    if (force && action != "reset") return ReportUsageError("settings: --force is for reset");
    const bool named = words.size() == 2;
    // An empty word, as from an unset shell variable, must not be taken as no name, which would
    // act on the user's default file.
    if (named && words[1].empty()) return ReportUsageError("settings: empty file name");
    const fs::path file = named ? fs::path(words[1]) : SettingsFilePath();
    return action == "show" ? Show(file, named) : Reset(file, force);
}

}  // namespace

const CliCommand kSettingsCommand = {
    "settings",
    "  settings show [FILE]   print the settings of dorimo (the POP password as asterisks);\n"
    "                         FILE defaults to $XDG_CONFIG_HOME/dorimo/qkdori.cfg\n"
    "  settings reset [FILE] [--force]\n"
    "                         write a settings file holding the defaults; a file that is not\n"
    "                         a settings file is replaced only with --force\n",
    RunSettings,
};

}  // namespace dorimo::cli
