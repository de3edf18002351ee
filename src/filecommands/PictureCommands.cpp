/*
 * Makes JPEG copies, encrypts and decrypts picture files, and edits GIF comments for the previewed
 * picture. The commands share the preview, which is passed in and may be refilled from its file
 * along the way, so paths needed later are copied out of it first. Questions come before files are
 * written, and a refusal ends the command with an empty or false result.
 */
#include "filecommands/PictureCommands.h"

#include "dialogs/CommentDialog.h"
#include "dialogs/PictureMessages.h"
#include "imagefiles/EncryptedPicture.h"
#include "imagefiles/FileNameRules.h"
#include "imagefiles/OpenPicture.h"
#include "imagefiles/PictureContainer.h"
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
    // Without a backslash rfind gives npos, and adding 1 wraps it to 0, so the whole path is shown
    // as the name.
    const std::u16string_view name = path.substr(path.rfind(u'\\') + 1);
    return Yes(host, FillIn(kReplaceQuestion, ShownName(name)));
}

// Reads the previewed picture again from its file, with or without its information line.
void ReadAgain(Host& host, Picture& preview, bool drawInfo) {
    // Copied because the preview that owns the path is itself refilled by the call below.
    const std::u16string path = preview.path;
    ShowLibraryMessages(host, OpenPictureFile(preview, path, false, drawInfo));
}

void ShowAgain(Host& host, Picture& preview) {
    ReadAgain(host, preview, true);
}

// The texts of the encrypt and decrypt commands.
std::u16string_view CipherMessage(CipherOutcome outcome) {
    switch (outcome) {
        case CipherOutcome::SourceKept:
            return Tr(u"ファイルの削除に失敗しました");
        case CipherOutcome::EmptyPassword:
            return Tr(u"パスワードを設定して下さい");
        case CipherOutcome::UnusablePassword:
            return kUnusablePasswordMessage;
        case CipherOutcome::SourceUnopenable:
            return Tr(u"ファイルを開けませんでした");
        case CipherOutcome::SourceProtected:
            return kProtectedFileMessage;
        case CipherOutcome::TypeNotHeld:
            return kTypeNotHeldMessage;
        case CipherOutcome::WrongPassword:
            return Tr(u"パスワードが間違っています");
        case CipherOutcome::TargetUncreatable:
            return Tr(u"出力先ファイルを開けませんでした");
        case CipherOutcome::ReadFailed:
            return Tr(u"データの読み込みに失敗しました");
        case CipherOutcome::WriteFailed:
            return Tr(u"保存に失敗しました");
        case CipherOutcome::Incomplete:
            return Tr(u"暗号化ファイルが壊れています");
        // Success has no text; it leaves the switch and gives an empty view. ReportCipherOutcome
        // does not ask for it.
        case CipherOutcome::Done:
            break;
    }
    return {};
}

}  // namespace

// The message and the result are decided separately: anything but Done shows a text, while
// Succeeded alone tells the caller whether to go on. An outcome may therefore be reported and
// still count as success.
bool ReportCipherOutcome(Host& host, CipherOutcome outcome) {
    if (outcome != CipherOutcome::Done)
        host.ShowMessage(CipherMessage(outcome), MessageButtons::Ok);
    return Succeeded(outcome);
}

std::optional<std::u16string> MakeJpegCopy(Host& host, std::u16string_view folder,
                                           std::u16string_view name, Picture& preview) {
    if (!preview.IsLoaded() || NameTailContains(name, u".JPG") || NameTailContains(name, u".ENC")) {
        return std::nullopt;
    }
    if (!Yes(host, kJpegCopyQuestion)) return std::nullopt;
    // Kept for the file times further down, as the preview is read again in between.
    const std::u16string source = preview.path;
    // The preview's pixels are what gets written, so they are read afresh without the information
    // line, which would otherwise end up in the copy. The failures handled below call ShowAgain to
    // bring the line back.
    ReadAgain(host, preview, false);
    if (!preview.IsLoaded()) {
        ShowAgain(host, preview);
        host.ShowMessage(kConversionFailed, MessageButtons::Ok, MessageIcon::Error);
        return std::nullopt;
    }
    if (name.empty()) return std::nullopt;
    // The name is cut at its first dot, so "a.b.png" becomes "a.jpg". A name without a dot is kept
    // whole, since npos takes everything.
    const std::u16string target =
        std::u16string(folder) + std::u16string(name.substr(0, name.find(u'.'))) + u".jpg";
    if (!MayWrite(host, target)) {
        ShowAgain(host, preview);
        return std::nullopt;
    }
    const PictureResult written = WriteJpegFile(preview, target, kJpegCopyQuality);
    ShowLibraryMessages(host, written);
    if (!written) {
        host.ShowMessage(kSaveFailed, MessageButtons::Ok, MessageIcon::Error);
        ShowAgain(host, preview);
        return std::nullopt;
    }
    // The source's times go through the preview onto the copy. This has to follow the write, which
    // would give the file fresh times.
    RememberFileTimes(preview, source);
    RestoreFileTimes(preview, target);
    host.ShowMessage(kJpegCopyDone, MessageButtons::Ok, MessageIcon::Information);
    // Gives the name of the source, not that of the new JPEG.
    return std::u16string(name);
}

// The name alone decides the direction: one with ".ENC" in its tail is decrypted, any other is
// encrypted. The result is the name of the file just written.
std::optional<std::u16string> ToggleEncryption(Host& host, std::u16string_view folder,
                                               std::u16string_view name, Picture& preview,
                                               std::u16string_view password) {
    if (name.empty()) return std::nullopt;
    const std::u16string path = std::u16string(folder) + std::u16string(name);
    if (NameTailContains(name, u".ENC")) {
        if (!Yes(host, kDecryptQuestion)) return std::nullopt;
        const std::u16string plain = PlainPathFor(path);
        // Refusing the replacement stops here without a message, and the decryption is not
        // started.
        if (!MayWrite(host, plain) ||
            !ReportCipherOutcome(host, DecryptPictureFile(preview, path, plain, password))) {
            return std::nullopt;
        }
        // Drops the four characters of ".enc": "a.jpg.enc" gives "a.jpg". This is the reverse of
        // the name built at the end for encryption, and it must agree with PlainPathFor.
        return std::u16string(name.substr(0, name.size() - 4));
    }
    // Said before asking: no answer would make it possible.
    if (!ContainerCanHold(name)) {
        ReportCipherOutcome(host, CipherOutcome::TypeNotHeld);
        return std::nullopt;
    }
    if (!Yes(host, kEncryptQuestion)) return std::nullopt;
    const std::u16string encrypted = EncryptedPathFor(path);
    // The replace question comes first, so an existing encrypted file is not touched unless the
    // user agrees.
    if (!MayWrite(host, encrypted) ||
        !ReportCipherOutcome(host, EncryptPictureFile(preview, path, encrypted, password))) {
        return std::nullopt;
    }
    return std::u16string(name) + u".enc";
}

bool EditGifComment(Host& host, Picture& preview) {
    if (!preview.IsLoaded() || preview.kind != PictureKind::Gif) return false;
    PictureInfo info;
    // The comment is read from the file again, so the dialog starts from what is stored there now.
    const PictureResult read = ReadPictureInfo(preview.path, info, false);
    ShowLibraryMessages(host, read);
    if (!read) {
        host.ShowMessage(kInfoFailed, MessageButtons::Ok, MessageIcon::Error);
        return false;
    }
    CommentDialog dialog(host, info.comment);
    if (host.RunModal(dialog) != DialogResult::Ok) return false;
    // A copy, because the preview is handed to the rewrite together with its own path.
    const std::u16string path = preview.path;
    if (!RewriteGifComment(preview, path, dialog.comment)) {
        host.ShowMessage(kCommentSaveFailed, MessageButtons::Ok, MessageIcon::Error);
        return false;
    }
    return true;
}

}  // namespace dorimo
