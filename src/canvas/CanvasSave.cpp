/*
 * Runs the save dialog and writes the picture to the chosen target, and holds the overwrite
 * question that CanvasFile::SaveAs also asks. The order is dialog, question, folder, write; a
 * cancel or a no leaves before anything is created, and the picture takes the new path only after
 * a successful write.
 */
#include "canvas/CanvasSave.h"

#include <filesystem>
#include <system_error>

#include "dialogs/PictureMessages.h"
#include "dialogs/SaveDialog.h"
#include "platform/DevicePaths.h"
#include "platform/Files.h"
#include "platform/NameMatch.h"

namespace dorimo {
namespace {

// The picture's own file under another spelling of its path counts as the same file.
bool SameFile(std::u16string_view a, std::u16string_view b) {
    if (EqualsIgnoringCase(a, b)) return true;
    std::error_code error;
    // With an error_code, equivalent returns false instead of throwing when the paths cannot be
    // compared.
    return std::filesystem::equivalent(devicepaths::ToHost(a), devicepaths::ToHost(b), error);
}

}  // namespace

void CanvasSave::SaveFromCanvas(bool byKey) {
    SaveDialog dialog(host_, settings_, state_.paletteCount, picture_.path);
    if (host_.RunModal(dialog) != DialogResult::Ok) return;
    const std::u16string target = dialog.TargetPath();
    if (!MayReplace(host_, target, picture_.path)) return;
    devicepaths::MakeDocumentsFolder(dialog.folders().at(std::size_t(dialog.folderIndex)));

    // A save by key uses this fixed JPEG quality and leaves the remembered one alone.
    int quality = kKeyJpegQuality;
    if (!byKey && dialog.Format() == SaveFormat::Jpeg) {
        quality = dialog.Quality();
        settings_.jpegQuality = quality;
    }
    const PictureResult written = WritePictureFile(picture_, target, dialog.Format(), quality);
    ShowLibraryMessages(host_, written);
    if (!written) {
        host_.ShowMessage(kFailed, MessageButtons::Ok);
        return;
    }
    if (byKey) {
        history_.ForgetSaved();
    } else {
        state_.modified = false;
        history_.MarkSaved();
    }
    picture_.path = target;
    host_.ShowMessage(kSaved, MessageButtons::Ok);
}

bool MayReplace(Host& host, std::u16string_view target, std::u16string_view own) {
    // A new file or the picture's own needs no question.
    if (!FileExists(target) || SameFile(target, own)) return true;
    return host.ShowMessage(CanvasSave::kOverwrite, MessageButtons::YesNo, MessageIcon::Question) ==
           MessageAnswer::Yes;
}

}  // namespace dorimo
