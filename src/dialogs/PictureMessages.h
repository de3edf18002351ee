#pragma once

#include <string>

#include "imagefiles/PictureResult.h"
#include "platform/Host.h"

namespace dorimo {

// What the user sees of a picture file's read or write besides the caller's own message, as on
// the handheld: each message of the JPEG library in a "JPEG Library Error" box with the library's
// text (a damaged file may show one and still open), and "Bitmap Error" for a picture without
// pixels to write.
void ShowLibraryMessages(Host& host, const PictureResult& result);

// The desktop's messages for a save and an open that failed: "保存に失敗しました", or that `name`
// cannot be opened as a picture, each with the reason on a line of its own where the result
// tells one.
std::u16string SaveFailureText(const PictureResult& result);
std::u16string OpenFailureText(std::u16string_view name, const PictureResult& result);

}  // namespace dorimo
