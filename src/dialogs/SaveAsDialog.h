#pragma once

#include <string>
#include <vector>

#include "imagefiles/WritePicture.h"
#include "platform/Host.h"
#include "platform/Translation.h"

namespace dorimo {

// The desktop's "名前を付けて保存": the desktop's own file dialog, in any folder, the format
// chosen by the name's extension (.jpg, .png, .bmp, and .gif for palette pictures). It only
// collects the file; the caller asks the JPEG quality, writes and asks before replacing.
class SaveAsDialog final : public DialogModel {
  public:
    static constexpr ScreenText kTitle = Tr(u"名前を付けて保存");

    // `path` is the file offered (a host path in the wide form of FromHostName): its folder is
    // where the dialog opens.
    SaveAsDialog(std::u16string path, bool palette) : path(std::move(path)), palette(palette) {}

    // The formats offered, the first the one a name without an extension of ours gets when no
    // other filter was chosen: PNG, JPEG, BMP, and GIF for a palette picture.
    std::vector<PictureFormat> FormatsOffered() const;
    // The file once OK went through: `path`, with the extension of `format` added when its name
    // has none of ours.
    std::u16string ChosenPath() const;

    std::u16string path;  // the file offered; the one chosen after OK
    bool palette;
    PictureFormat format = PictureFormat::Png;  // the filter chosen
};

// The extension a format is written with, with its dot: ".jpg", ".png", ".bmp", ".gif".
std::u16string_view ExtensionOf(PictureFormat format);

}  // namespace dorimo
