#pragma once

#include "imagefiles/PictureResult.h"
#include "platform/Host.h"

namespace dorimo {

// What the user sees of a picture file's read or write besides the caller's own message, as on
// the handheld: each message of the JPEG library in a "JPEG Library Error" box with the library's
// text (a damaged file may show one and still open), and "Bitmap Error" for a picture without
// pixels to write.
void ShowLibraryMessages(Host& host, const PictureResult& result);

}  // namespace dorimo
