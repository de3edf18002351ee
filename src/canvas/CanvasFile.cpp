/*
 * Saves the canvas's picture to its own file or to one chosen in a dialog, and asks about unsaved
 * changes before a close. Save and SaveAs both end in Write, the one place here that writes the
 * file and marks the state and the undo history as saved. Save turns to SaveAs when the picture
 * has no format of its own to go back to, and ConfirmClose turns to Save, so a cancel or a failure
 * at any depth comes back as false and keeps the window open.
 */
#include "canvas/CanvasFile.h"

#include <filesystem>
#include <optional>

#include "canvas/CanvasSave.h"
#include "dialogs/JpegQualityDialog.h"
#include "dialogs/PictureMessages.h"
#include "dialogs/SaveAsDialog.h"
#include "platform/DevicePaths.h"
#include "platform/Utf8.h"

namespace dorimo {
namespace {

namespace fs = std::filesystem;

// The kind a picture written in `format` has from then on, as if it had been read from the file.
PictureKind KindOf(PictureFormat format) {
    switch (format) {
        case PictureFormat::Jpeg:
            return PictureKind::Jpeg;
        case PictureFormat::Gif:
            return PictureKind::Gif;
        case PictureFormat::Bmp:
            return PictureKind::Bmp;
        case PictureFormat::Png:
            break;
    }
    return PictureKind::Png;
}

// The file Save As offers, as a host path in wide form: the picture's own, with the extension of
// the format it can be written in there; a new picture's name in the pictures folder.
std::u16string OfferedPath(const Picture& picture, std::u16string_view newName) {
    if (picture.path.empty()) {
        std::error_code noFolder;
        const fs::path pictures = devicepaths::PicturesFolder();
        // The error_code form does not throw: a pictures folder that is missing or cannot be read
        // gives false, and the storage root is offered instead.
        const fs::path folder =
            fs::is_directory(pictures, noFolder) ? pictures : devicepaths::StorageRoot();
        return FromHostName(folder.native()) + u"/" + std::u16string(newName);
    }
    fs::path own = devicepaths::ToHost(picture.path);
    const std::optional<PictureFormat> format = OwnFormatOf(picture);
    // A picture without a format of its own is offered under its old name with PNG's extension.
    own.replace_extension(ToUtf8(ExtensionOf(format.value_or(PictureFormat::Png))));
    return FromHostName(own.native());
}

}  // namespace

bool CanvasFile::Write(std::u16string_view target, PictureFormat format, int quality) {
    const PictureResult written = WritePictureKeepingComment(picture_, target, format, quality);
    // Shown before the result is tested, so the library's messages appear after a successful write
    // too.
    ShowLibraryMessages(host_, written);
    if (!written) {
        host_.ShowMessage(SaveFailureText(written), MessageButtons::Ok, MessageIcon::Warning);
        return false;
    }
    state_.modified = false;
    history_.MarkSaved();
    return true;
}

bool CanvasFile::Save() {
    const std::optional<PictureFormat> format = OwnFormatOf(picture_);
    if (!format) return SaveAs();
    // The quality dialog is built but never run here; it only supplies the quality for the
    // remembered setting, without asking.
    return Write(picture_.path, *format, JpegQualityDialog(settings_.jpegQuality).Quality());
}

bool CanvasFile::SaveAs() {
    SaveAsDialog dialog(OfferedPath(picture_, newName_), picture_.paletteCount > 0);
    if (host_.RunModal(dialog) != DialogResult::Ok) return false;
    const std::optional<std::string> host = ToHostName(dialog.ChosenPath());
    // A name that cannot be converted becomes an empty target, which the test below turns into
    // false, as it does for a name whose extension gives no known format.
    const std::u16string target = host ? devicepaths::ToDeviceAnywhere(*host) : u"";
    const std::optional<PictureFormat> format = FormatOfName(target);
    if (target.empty() || !format) return false;
    // The format comes from the chosen name, so GIF can be asked for without a palette; that is
    // refused before any question or write.
    if (*format == PictureFormat::Gif && picture_.paletteCount == 0) {
        host_.ShowMessage(SaveFailureText(PictureFault::NeedsPalette), MessageButtons::Ok,
                          MessageIcon::Warning);
        return false;
    }
    int quality = 0;
    if (*format == PictureFormat::Jpeg) {
        JpegQualityDialog qualityDialog(settings_.jpegQuality);
        if (host_.RunModal(qualityDialog) != DialogResult::Ok) return false;
        quality = qualityDialog.Quality();
        settings_.jpegQuality = quality;
    }
    // The overwrite question comes first, and a no skips the write. The picture takes its new path
    // and kind only after Write succeeds, so a failure leaves it tied to its old file.
    if (!MayReplace(host_, target, picture_.path) || !Write(target, *format, quality)) return false;
    picture_.path = target;
    picture_.kind = KindOf(*format);
    picture_.decrypted = false;
    return true;
}

bool CanvasFile::ConfirmClose() {
    if (!state_.modified) return true;
    switch (host_.ShowMessage(kCloseQuestion, MessageButtons::SaveDiscardCancel,
                              MessageIcon::Question)) {
        case MessageAnswer::Yes:
            return Save();
        case MessageAnswer::No:
            // Discarding must clear the mark, or CanvasDialog::Cleanup would refuse to run.
            state_.modified = false;
            return true;
        default:
            return false;
    }
}

}  // namespace dorimo
