/*
 * Turns the outcome of reading or writing a picture file into what the user sees.
 * ShowLibraryMessages puts up boxes through the host, while SaveFailureText and OpenFailureText
 * only build a text for the caller to show. Both start from a general sentence and add a reason on
 * a new line, WriteReason supplying it for saves and ReadReason for opens.
 */
#include "dialogs/PictureMessages.h"

#include <optional>

#include "platform/Translation.h"

namespace dorimo {
namespace {

// Why a file could not be stored, in the user's words; nothing where only the system could say.
std::optional<ScreenText> WriteReason(const PictureResult& result) {
    switch (result.fault()) {
        case PictureFault::NeedsPalette:
            return Tr(u"GIF で保存できるのはパレット画像だけです");
        case PictureFault::NoMemory:
            return Tr(u"メモリが足りません");
        case PictureFault::NotWritten:
            break;
        default:
            return std::nullopt;
    }
    // Only NotWritten gets this far, so the system's error code is consulted for no other fault.
    // Comparing it with std::errc matches by error condition, so the platform's own codes need no
    // list here.
    const std::error_code why = result.why();
    if (why == std::errc::permission_denied || why == std::errc::read_only_file_system ||
        why == std::errc::operation_not_permitted) {
        return Tr(u"このファイルかフォルダには書き込めません");
    }
    if (why == std::errc::no_space_on_device || why == std::errc::file_too_large) {
        return Tr(u"保存先に空きがありません");
    }
    if (why == std::errc::no_such_file_or_directory) return Tr(u"保存先のフォルダがありません");
    if (why == std::errc::too_many_symbolic_link_levels) {
        return Tr(u"リンクを通しては書き込めません");
    }
    if (why == std::errc::file_exists) return Tr(u"同じ名前のファイルがあります");
    return Tr(u"ファイルを書き込めませんでした");
}

ScreenText ReadReason(PictureFault fault) {
    switch (fault) {
        case PictureFault::NotFound:
            return Tr(u"ファイルがありません");
        case PictureFault::NotReadable:
            return Tr(u"ファイルを読めません");
        case PictureFault::NotAPicture:
            return Tr(u"画像ファイルではありません");
        case PictureFault::TooLarge:
            return Tr(u"画像が大きすぎます");
        case PictureFault::Unsupported:
            return Tr(u"この種類の画像には対応していません");
        case PictureFault::NoMemory:
            return Tr(u"メモリが足りません");
        default:
            break;
    }
    // Every fault without a case above is told as a damaged or cut-off file, so an open that
    // failed always has a reason.
    return Tr(u"ファイルが壊れているか、途中までしかありません");
}

}  // namespace

void ShowLibraryMessages(Host& host, const PictureResult& result) {
    // Runs for successful results too, since the library can complain about a file that still
    // opened.
    for (const std::u16string& message : result.libraryMessages()) {
        host.ShowMessage(message, MessageButtons::Ok, MessageIcon::Error, u"JPEG Library Error");
    }
    if (!result && result.fault() == PictureFault::NoSurface) {
        host.ShowMessage(u"Bitmap Error", MessageButtons::Ok, MessageIcon::Error);
    }
}

std::u16string SaveFailureText(const PictureResult& result) {
    std::u16string text(Tr(u"保存に失敗しました"));
    if (result) return text;
    // Without a reason the general sentence stands alone, with no empty second line.
    if (const std::optional<ScreenText> reason = WriteReason(result)) {
        text += u"\n";
        text += *reason;
    }
    return text;
}

std::u16string OpenFailureText(std::u16string_view name, const PictureResult& result) {
    std::u16string text = FillIn(Tr(u"%sは画像として開けません"), name);
    if (!result) {
        text += u"\n";
        text += ReadReason(result.fault());
    }
    return text;
}

}  // namespace dorimo
