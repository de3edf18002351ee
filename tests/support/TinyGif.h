#pragma once

#include <string>

namespace dorimo {

// A 1 × 1 GIF89a, two-entry global table (red, white), its one pixel index 0.
inline const std::string kTinyGif(
    "GIF89a\x01\0\x01\0\x80\0\0"
    "\xFF\0\0\xFF\xFF\xFF"
    ",\0\0\0\0\x01\0\x01\0\0"
    "\x02\x02\x44\x01\0;",
    35);

}  // namespace dorimo
