#pragma once
// The text of an ini file as UTF-8. Ini files made for the Windows package are in the Japanese
// ANSI code page, CP932; a file that is not valid UTF-8 is read as CP932.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace carrow {

// Nothing when the file cannot be read or is not a regular file.
std::optional<std::string> ReadIniText(const std::filesystem::path& file);
// A file's bytes as UTF-8 text: as they are when they are UTF-8, else read as CP932.
std::string DecodeIniText(std::string bytes);

bool IsUtf8(std::string_view text);

// Nothing when the bytes are not CP932.
std::optional<std::string> Cp932ToUtf8(std::string_view text);

}  // namespace carrow
