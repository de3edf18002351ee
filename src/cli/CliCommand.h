#pragma once

#include <filesystem>
#include <span>
#include <string_view>

namespace dorimo {
class Picture;
}

namespace dorimo::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;  // the work could not be done (a file unreadable...)
inline constexpr int kExitUsage = 2;    // bad arguments

// One subcommand of dorimo-cli: `dorimo-cli NAME ARGUMENTS...`.
struct CliCommand {
    std::string_view name;
    // Its lines of the usage text, each "  NAME ...   what it does", ending in a newline.
    std::string_view usage;
    // Runs it on the arguments after NAME and returns the exit status. It prints its results on
    // standard output and its errors, through ReportError or ReportUsageError, on standard error.
    int (*run)(std::span<const std::string_view> arguments);
};

// The subcommands, one file each.
extern const CliCommand kSettingsCommand;
extern const CliCommand kInfoCommand;
extern const CliCommand kConvertCommand;
extern const CliCommand kCommentCommand;
extern const CliCommand kEncryptCommand;
extern const CliCommand kDecryptCommand;
extern const CliCommand kReduceCommand;
extern const CliCommand kMailCommand;
extern const CliCommand kRenameCommand;

// "dorimo-cli: MESSAGE" on standard error; returns kExitFailure.
int ReportError(std::string_view message);
// The same with a pointer to --help; returns kExitUsage.
int ReportUsageError(std::string_view message);

// Whether OUT may replace an existing file (--force).
enum class Replacing { Refused, Allowed };

// Writes a picture to `out` as convert does, its type by the extension (.jpg at the default
// quality), whole or not at all; reports a failure itself under the command's name. Returns the
// exit status.
int WritePictureAs(std::string_view command, const Picture& picture,
                   const std::filesystem::path& out, Replacing replacing);

// One file under two names, also through links (same device and inode); a file that does not
// exist is no other file.
bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace dorimo::cli
