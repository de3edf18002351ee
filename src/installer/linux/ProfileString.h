#pragma once
// Reading one value from an ini file the way GetPrivateProfileString does: section and key names
// compare case-insensitively, a missing file, section or key gives the fallback, and the result is
// cut to what a buffer of bufferSize characters holds (bufferSize - 1, the last being the NUL).

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace carrow {

// The value as UTF-8 text. Surrounding blanks and one pair of matching quotes are removed; the cut
// never splits a character.
std::string ReadProfileString(const std::filesystem::path& file, std::string_view section,
                              std::string_view key, std::string_view fallback,
                              std::size_t bufferSize);

// The same over the text of an ini file already read (ReadIniText).
std::string ProfileStringFromText(std::string_view text, std::string_view section,
                                  std::string_view key, std::string_view fallback,
                                  std::size_t bufferSize);

// The first `limit` characters of UTF-8 text.
std::string CutToCharacters(std::string_view text, std::size_t limit);

}  // namespace carrow
