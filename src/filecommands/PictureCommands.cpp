#include "filecommands/PictureCommands.h"

#include "dialogs/CommentDialog.h"
#include "imagefiles/EncryptedPicture.h"
#include "imagefiles/FileNameRules.h"
#include "imagefiles/OpenPicture.h"
#include "imagefiles/PictureInfo.h"
#include "imagefiles/RememberedFileTimes.h"
#include "imagefiles/gif/GifCommentRewrite.h"
#include "imagefiles/jpeg/JpegFile.h"
#include "platform/Files.h"
#include "platform/Utf8.h"

namespace dorimo {
namespace {

constexpr int kJpegCopyQuality = 8;

bool Yes(Host& host, std::u16string_view question) {
    return host.ShowMessage(question, MessageButtons::YesNo, MessageIcon::Question) ==
           MessageAnswer::Yes;
}

// True when nothing is in the way of writing `path`, or the user lets it be replaced.
bool MayWrite(Host& host, std::u16string_view path) {
    if (!FileExists(path)) return true;
    const std::u16string_view name = path.substr(path.rfind(u'\\') + 1);
    std::u16string question(kReplaceQuestion);
    question.replace(question.find(u"%s"), 2, ShownName(name));
    return Yes(host, question);
}

void ShowAgain(Host& host, Picture& preview) {
    const std::u16string path = preview.path;
    OpenPictureFile(host, preview, path, false, true);
}

}  // namespace

std::optional<std::u16string> MakeJpegCopy(Host& host, std::u16string_view folder,
                                           std::u16string_view name, Picture& preview) {
    if (!preview.IsLoaded() || NameTailContains(name, u".JPG") || NameTailContains(name, u".ENC")) {
        return std::nullopt;
    }
    if (!Yes(host, kJpegCopyQuestion)) return std::nullopt;
    const std::u16string source = preview.path;
    OpenPictureFile(host, preview, source, false, false);  // without the information line
    if (!preview.IsLoaded()) {
        ShowAgain(host, preview);
        host.ShowMessage(kConversionFailed, MessageButtons::Ok, MessageIcon::Error);
        return std::nullopt;
    }
    if (name.empty()) return std::nullopt;
    const std::u16string target =
        std::u16string(folder) + std::u16string(name.substr(0, name.find(u'.'))) + u".jpg";
    if (!MayWrite(host, target)) {
        ShowAgain(host, preview);
        return std::nullopt;
    }
    if (!WriteJpegFile(host, preview, target, kJpegCopyQuality)) {
        host.ShowMessage(kSaveFailed, MessageButtons::Ok, MessageIcon::Error);
        ShowAgain(host, preview);
        return std::nullopt;
    }
    RememberFileTimes(preview, source);
    RestoreFileTimes(preview, target);
    host.ShowMessage(kJpegCopyDone, MessageButtons::Ok, MessageIcon::Information);
    return std::u16string(name);
}

std::optional<std::u16string> ToggleEncryption(Host& host, std::u16string_view folder,
                                               std::u16string_view name, Picture& preview,
                                               std::u16string_view password) {
    if (name.empty()) return std::nullopt;
    const std::u16string path = std::u16string(folder) + std::u16string(name);
    if (NameTailContains(name, u".ENC")) {
        if (!Yes(host, kDecryptQuestion)) return std::nullopt;
        const std::u16string plain = PlainPathFor(path);
        if (!MayWrite(host, plain) || !DecryptPictureFile(host, preview, path, plain, password)) {
            return std::nullopt;
        }
        return std::u16string(name.substr(0, name.size() - 4));
    }
    if (!Yes(host, kEncryptQuestion)) return std::nullopt;
    const std::u16string encrypted = EncryptedPathFor(path);
    if (!MayWrite(host, encrypted) ||
        !EncryptPictureFile(host, preview, path, encrypted, password)) {
        return std::nullopt;
    }
    return std::u16string(name) + u".enc";
}

bool EditGifComment(Host& host, Picture& preview) {
    if (!preview.IsLoaded() || preview.kind != PictureKind::Gif) return false;
    PictureInfo info;
    if (!ReadPictureInfo(host, preview.path, info, false)) {
        host.ShowMessage(kInfoFailed, MessageButtons::Ok, MessageIcon::Error);
        return false;
    }
    CommentDialog dialog(host, info.comment);
    if (host.RunModal(dialog) != DialogResult::Ok) return false;
    const std::u16string path = preview.path;
    if (!RewriteGifComment(preview, path, dialog.comment)) {
        host.ShowMessage(kCommentSaveFailed, MessageButtons::Ok, MessageIcon::Error);
        return false;
    }
    return true;
}

}  // namespace dorimo
