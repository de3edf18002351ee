#pragma once

#include <cstddef>
#include <string_view>

namespace dorimo {

// File types are decided by name: the last few characters of a path (the whole path if it is
// shorter), upper-cased, are searched for an extension such as ".JPG". A substring test, so
// "a.jpg" and "a.Jpg" match ".JPG" while "a.jpeg" (tail ".JPEG") does not.
bool NameTailContains(std::u16string_view path, std::u16string_view upperCaseNeedle,
                      std::size_t tailLength = 5);

// A JPEG by its name: ".jpg" as on the handheld, and the desktop's ".jpeg" and ".jpe" too.
bool IsJpegName(std::u16string_view path);

}  // namespace dorimo
