#pragma once

#include <string_view>

#include "picture/Picture.h"

namespace dorimo {

// Carry a file's times across a rewrite through the picture's `fileTimes`. Remembering a file
// that cannot be read leaves the times zero; restoring zero times changes nothing. Linux cannot
// set a creation time, so only the access and write times come back.
void RememberFileTimes(Picture& picture, std::u16string_view path);
void RestoreFileTimes(const Picture& picture, std::u16string_view path);

}  // namespace dorimo
