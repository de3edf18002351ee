#include "dialogs/PictureMessages.h"

namespace dorimo {

void ShowLibraryMessages(Host& host, const PictureResult& result) {
    for (const std::u16string& message : result.libraryMessages()) {
        host.ShowMessage(message, MessageButtons::Ok, MessageIcon::Error, u"JPEG Library Error");
    }
    if (!result && result.fault() == PictureFault::NoSurface) {
        host.ShowMessage(u"Bitmap Error", MessageButtons::Ok, MessageIcon::Error);
    }
}

}  // namespace dorimo
