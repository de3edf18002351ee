/*
 * Decides file types from an upper-cased copy of the path's end.
 */
#include "imagefiles/FileNameRules.h"

#include <algorithm>
#include <string>

namespace dorimo {

bool NameTailContains(std::u16string_view path, std::u16string_view upperCaseNeedle,
                      std::size_t tailLength) {
    // The std::min keeps the subtraction from wrapping: with a tail of 5, a 9-character path
    // starts at 4 and a 3-character path at 0.
    std::u16string tail(path.substr(path.size() - std::min(tailLength, path.size())));
    for (char16_t& c : tail) {
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    }
    return tail.find(upperCaseNeedle) != std::u16string::npos;
}

bool IsJpegName(std::u16string_view path) {
    // The tail of ".jpeg" holds ".JPE" as well.
    return NameTailContains(path, u".JPG") || NameTailContains(path, u".JPE");
}

}  // namespace dorimo
