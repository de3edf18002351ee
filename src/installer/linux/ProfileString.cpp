/*
 * Looks up one key in ini text and cuts the result to a buffer's size. ReadProfileString fetches
 * the decoded text, and ProfileStringFromText searches it with FindValue and applies
 * CutToCharacters to the value or the fallback alike. FindValue goes line by line and stops at the
 * first match, so later duplicates of a key have no effect.
 */
#include "installer/linux/ProfileString.h"

#include <algorithm>
#include <optional>
#include <sstream>

#include "installer/linux/IniText.h"

namespace carrow {
namespace {

constexpr std::string_view kBlanks = " \t\r";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

// Only the ASCII letters are folded, so the bytes of multi-byte characters must match exactly.
// Names of different length are unequal, because std::equal is given both ends.
bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// The value of the first `key` in the first section named `section`.
std::optional<std::string> FindValue(std::istream& in, std::string_view section,
                                     std::string_view key) {
    bool inSection = false;
    bool sectionSeen = false;
    std::string line;
    for (bool firstLine = true; std::getline(in, line); firstLine = false) {
        std::string_view text = line;
        // The mark would otherwise stand before the first "[" and hide a section header on the
        // first line.
        if (firstLine && text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());
        text = Trim(text);
        if (text.empty() || text.front() == ';') continue;
        if (text.front() == '[') {
            if (inSection) return std::nullopt;  // only the first such section counts
            // For "[CARROW]" the bracket is at 7, so six characters are taken from position 1.
            // Without a closing bracket the count becomes huge and substr takes the rest of the
            // line.
            const auto name = Trim(text.substr(1, text.find(']') - 1));
            inSection = !sectionSeen && SameName(name, section);
            sectionSeen = sectionSeen || inSection;
            continue;
        }
        const auto equals = text.find('=');
        if (!inSection || equals == std::string_view::npos) continue;
        if (SameName(Trim(text.substr(0, equals)), key)) {
            // Trimming comes before unquoting, so blanks inside the quotes survive: key = " a "
            // gives a with a blank on both sides.
            return std::string(Unquote(Trim(text.substr(equals + 1))));
        }
    }
    return std::nullopt;
}

}  // namespace

std::string CutToCharacters(std::string_view text, std::size_t limit) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // UTF-8 continuation bytes have the form 10xxxxxx; any other byte begins a character.
        const bool startsCharacter = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        // The count is compared before it is raised. With three characters of three bytes and a
        // limit of 2, the third begins at byte 6 with the count at 2, and the first six bytes are
        // returned.
        if (startsCharacter && characters++ == limit) return std::string(text.substr(0, i));
    }
    return std::string(text);
}

std::string ReadProfileString(const std::filesystem::path& file, std::string_view section,
                              std::string_view key, std::string_view fallback,
                              std::size_t bufferSize) {
    // An unreadable file is treated as empty text, which leads to the fallback.
    const std::optional<std::string> text = ReadIniText(file);
    return ProfileStringFromText(text.value_or(""), section, key, fallback, bufferSize);
}

std::string ProfileStringFromText(std::string_view text, std::string_view section,
                                  std::string_view key, std::string_view fallback,
                                  std::size_t bufferSize) {
    // A size of 0 is kept apart because the unsigned subtraction would wrap round to a huge limit.
    const std::size_t limit = bufferSize == 0 ? 0 : bufferSize - 1;
    std::istringstream in{std::string(text)};
    // A key that is present with nothing after "=" yields an empty string, not the fallback.
    if (auto value = FindValue(in, section, key)) return CutToCharacters(*value, limit);
    return CutToCharacters(fallback, limit);
}

}  // namespace carrow
