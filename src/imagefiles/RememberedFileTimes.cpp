/*
 * Copies a file's times into the picture, as zeros when they cannot be read, and later sets them
 * on an existing file.
 */
#include "imagefiles/RememberedFileTimes.h"

#include "platform/Files.h"

namespace dorimo {

void RememberFileTimes(Picture& picture, std::u16string_view path) {
    picture.fileTimes = GetFileTimes(path).value_or(FileTimes{});
}

void RestoreFileTimes(const Picture& picture, std::u16string_view path) {
    if (picture.fileTimes.creation == 0 || !FileExists(path)) return;
    SetFileTimes(path, picture.fileTimes);
}

}  // namespace dorimo
