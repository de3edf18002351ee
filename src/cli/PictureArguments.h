#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "imagefiles/PictureResult.h"
#include "imagefiles/WritePicture.h"
#include "platform/Host.h"

namespace dorimo::cli {

// The picture code names files in the handheld's form ("\name.jpg" below the storage root).
// A command-line file is reached by making its own folder the storage root for the moment; call
// this right before each file's operation. Nothing for a name the handheld form cannot carry
// (a backslash in it, or no file name at all).
std::optional<std::u16string> PlaceFile(const std::filesystem::path& file);

// "FILE... --password-file F" split into the files and the password (the first line of F,
// without its line end). Reports the problem and returns nothing, with the exit status in
// `failure`, when they are incomplete or the file cannot be read.
struct PasswordArguments {
    std::vector<std::filesystem::path> files;
    std::u16string password;
};
std::optional<PasswordArguments> ReadPasswordArguments(std::string_view command,
                                                       std::span<const std::string_view> arguments,
                                                       int& failure);

// A file name as it may reach a terminal: control characters escaped as in PrintableText.
std::string PrintableName(const std::filesystem::path& path);
// "'name'" for messages, escaped as PrintableName.
std::string Quoted(const std::filesystem::path& path);

// Reports why `command` cannot read `file` ("info: 'a.gif': No such file or directory") and
// gives true, or gives false when the file can be read.
bool ReportUnreadable(std::string_view command, const std::filesystem::path& file);

// The format OUT's extension names (WritePicture.h's FormatOfName); nothing for another.
std::optional<PictureFormat> FormatOfOut(const std::filesystem::path& out);

// Shows what the JPEG library said while `file` was read (through `host`), and when the read
// failed reports that `file` "is not a picture dorimo can read" and why; true on that failure.
bool ReportUnreadablePicture(Host& host, std::string_view command,
                             const std::filesystem::path& file, const PictureResult& read);

}  // namespace dorimo::cli
