#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace dorimo::testing {

// A table case's description as the name of its test: each word capitalised, everything but
// letters and digits left out, so "DEL answered yes" gives "DelAnsweredYes" and "another user's
// file" "AnotherUsersFile".
inline std::string CaseName(std::string_view description) {
    std::string name;
    bool wordStart = true;
    for (const char c : description) {
        if (c == '\'') continue;  // "user's" is one word
        if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
            wordStart = true;
            continue;
        }
        name += static_cast<char>(wordStart ? std::toupper(static_cast<unsigned char>(c))
                                            : std::tolower(static_cast<unsigned char>(c)));
        wordStart = false;
    }
    return name;
}

}  // namespace dorimo::testing
