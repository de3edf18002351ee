#pragma once

#include <optional>
#include <string_view>

#include "imagefiles/PictureResult.h"
#include "picture/Picture.h"

namespace dorimo {

// The formats a picture is written in.
enum class PictureFormat { Jpeg, Gif, Bmp, Png };

// Writes the picture in `format` through that format's writer: JPEG at quality level
// `jpegLevel` (5 to 10), GIF for palette pictures only.
PictureResult WritePictureFile(const Picture& picture, std::u16string_view path,
                               PictureFormat format, int jpegLevel);

// WritePictureFile as the desktop's saves write, for a picture that may come from a file of its
// own: a GIF keeps the last comment of the GIF file the picture was read from (none when that
// had none), where the handheld's writer puts its own comment.
PictureResult WritePictureKeepingComment(const Picture& picture, std::u16string_view path,
                                         PictureFormat format, int jpegLevel);

// The format a file's extension names, as the desktop's dialogs and command lines take it:
// ".jpg", ".jpeg" or ".jpe", ".gif", ".bmp", ".png", in any case; nothing for any other.
std::optional<PictureFormat> FormatOfName(std::u16string_view path);

// The format the file a picture was read from is written in, the picture's own: nothing for a
// picture that cannot go back to its file as it is (a decrypted copy, a full-colour picture from
// a GIF, a picture without a file).
std::optional<PictureFormat> OwnFormatOf(const Picture& picture);

}  // namespace dorimo
