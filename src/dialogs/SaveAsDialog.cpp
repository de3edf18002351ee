/*
 * Offers the formats for the desktop's file dialog and completes the chosen path with an extension
 * where it has none.
 */
#include "dialogs/SaveAsDialog.h"

namespace dorimo {

std::vector<PictureFormat> SaveAsDialog::FormatsOffered() const {
    std::vector<PictureFormat> formats = {PictureFormat::Png, PictureFormat::Jpeg,
                                          PictureFormat::Bmp};
    if (palette) formats.push_back(PictureFormat::Gif);
    return formats;
}

std::u16string SaveAsDialog::ChosenPath() const {
    // An extension already recognised wins over the chosen filter: "a.bmp" stays as it is even
    // while format is Png.
    if (FormatOfName(path)) return path;
    return path + std::u16string(ExtensionOf(format));
}

std::u16string_view ExtensionOf(PictureFormat format) {
    switch (format) {
        case PictureFormat::Jpeg:
            return u".jpg";
        case PictureFormat::Bmp:
            return u".bmp";
        case PictureFormat::Gif:
            return u".gif";
        case PictureFormat::Png:
            break;
    }
    return u".png";
}

}  // namespace dorimo
