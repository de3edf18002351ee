/*
 * Turns command-line text into what the picture code works with and words the failures on the way.
 * PlaceFile maps a host path to the handheld's form, ReadPasswordArguments splits the argument
 * list and fetches the password, and the Report functions print a problem and answer true when
 * there was one, so that a caller can return at once. File names in messages pass through
 * PrintableName, which keeps control characters in them from acting on the terminal.
 */
#include "cli/PictureArguments.h"

#include <sys/stat.h>

#include <fstream>
#include <iostream>
#include <iterator>

#include "cli/CliCommand.h"
#include "cli/PrintableText.h"
#include "crypto/BlowfishContext.h"
#include "crypto/SecureWipe.h"
#include "dialogs/PictureMessages.h"
#include "imagefiles/PictureContainer.h"
#include "platform/CodePage.h"
#include "platform/DevicePaths.h"
#include "platform/ReadableFile.h"
#include "platform/Utf8.h"

namespace dorimo::cli {

namespace fs = std::filesystem;

// For "/photos/trip/a.jpg" the root becomes "/photos/trip" and the result is "\a.jpg". The path is
// made absolute first so that a bare "a.jpg" has a folder too. A path ending in a slash has no
// file name and is refused, and the root changes only once the checks have passed.
std::optional<std::u16string> PlaceFile(const fs::path& file) {
    std::error_code error;
    const fs::path absolute = fs::absolute(file, error);
    const std::u16string name = FromHostName(absolute.filename().native());
    if (error || name.empty() || name.find(u'\\') != std::u16string::npos) return std::nullopt;
    devicepaths::SetStorageRoot(absolute.parent_path());
    return u"\\" + name;
}

std::string Quoted(const fs::path& path) {
    return "'" + PrintableName(path) + "'";
}

std::string PrintableName(const fs::path& path) {
    return PrintableText(FromHostName(path.native()));
}

// Compares device and inode rather than names, so links and different spellings of one file are
// caught. stat fails for a file that does not exist yet, which makes the answer false.
bool IsSameFile(const fs::path& a, const fs::path& b) {
    struct stat first {
    }, second{};
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::optional<PasswordArguments> ReadPasswordArguments(std::string_view command,
                                                       std::span<const std::string_view> arguments,
                                                       int& failure) {
    PasswordArguments result;
    std::optional<fs::path> passwordFile;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] != "--password-file") {
            result.files.emplace_back(arguments[i]);
            continue;
        }
        if (i + 1 == arguments.size() || passwordFile) {
            failure =
                ReportUsageError(std::string(command) + ": give --password-file once, with a file");
            return std::nullopt;
        }
        passwordFile = fs::path(arguments[++i]);
    }
    if (!passwordFile) {
        failure = ReportUsageError(std::string(command) +
                                   ": the password comes from a file: --password-file FILE");
        return std::nullopt;
    }
    if (result.files.empty()) {
        failure = ReportUsageError(std::string(command) + ": no picture files given");
        return std::nullopt;
    }
    std::ifstream in(*passwordFile, std::ios::binary);
    std::string line;
    // getline fails on an empty file, but a single line without a line end still counts.
    if (!in || !std::getline(in, line)) {
        failure = ReportError(std::string(command) + ": cannot read the password file " +
                              Quoted(*passwordFile));
        return std::nullopt;
    }
    // getline drops only the line feed, so a file with CRLF line ends would otherwise add a
    // carriage return to the password.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    result.password = FromUtf8(line);
    std::fill(line.begin(), line.end(), '\0');
    if (!PasswordFitsCodePage(result.password)) {
        failure = ReportError(std::string(command) + ": the password in " + Quoted(*passwordFile) +
                              " has characters the handheld's code page (CP932) cannot hold");
        return std::nullopt;
    }
    if (result.password.empty()) {
        failure = ReportError(std::string(command) + ": the password file " +
                              Quoted(*passwordFile) + " starts with an empty line");
        return std::nullopt;
    }
    // The key is the password's CP932 bytes, of which the cipher uses the first 72.
    std::string key = WideToMultiByte(result.password);
    // The length counts bytes, not characters: 40 double-byte characters make 80 bytes, so the
    // last 8 have no effect. This is only a warning, and the command goes on.
    if (key.size() > BlowfishContext::kLongestUsedKey) {
        std::cerr << "dorimo-cli: " << command << ": warning: the password in "
                  << Quoted(*passwordFile) << " is " << key.size() << " bytes; only its first "
                  << BlowfishContext::kLongestUsedKey << " count\n";
    }
    SecureWipe(key.data(), key.size());
    return result;
}

bool ReportUnreadable(std::string_view command, const std::filesystem::path& file) {
    const std::optional<std::string> why = WhyUnreadable(file);
    if (why) ReportError(std::string(command) + ": " + Quoted(file) + ": " + *why);
    return why.has_value();
}

std::optional<PictureFormat> FormatOfOut(const std::filesystem::path& out) {
    // Byte for byte: an extension of ours is ASCII, and any other byte matches none of them.
    const std::string extension = out.extension().native();
    return FormatOfName(std::u16string(extension.begin(), extension.end()));
}

bool ReportUnreadablePicture(Host& host, std::string_view command,
                             const std::filesystem::path& file, const PictureResult& read) {
    // Comes before the success check, because the library may have warned about a picture that was
    // read all the same.
    ShowLibraryMessages(host, read);
    if (read) return false;
    ReportError(std::string(command) + ": " + Quoted(file) +
                " is not a picture dorimo can read: " + std::string(DescribeFault(read.fault())));
    return true;
}

}  // namespace dorimo::cli
