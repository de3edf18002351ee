#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "imagefiles/EncryptedPicture.h"
#include "picture/Picture.h"
#include "platform/Host.h"
#include "platform/Translation.h"

namespace dorimo {

// The browser's commands that work on its preview picture as well as on the file `name` in
// `folder`: the JPEG copy, encryption and the GIF comment. As with the other file commands, a
// given name is what the browser selects after refilling its list.

inline constexpr ScreenText kJpegCopyQuestion = Tr(u"Jpeg形式でコピーを作成しますか？");
inline constexpr ScreenText kJpegCopyDone = Tr(u"Jpeg形式でコピーを保存しました");
inline constexpr ScreenText kConversionFailed = Tr(u"変換時エラーが発生しました");
inline constexpr ScreenText kSaveFailed = Tr(u"保存に失敗しました");
inline constexpr ScreenText kCommentSaveFailed = Tr(u"保存に失敗しました。");
inline constexpr ScreenText kInfoFailed = Tr(u"情報取得エラーが発生しました");
inline constexpr ScreenText kEncryptQuestion = Tr(u"ファイルを暗号化しますか？");
inline constexpr ScreenText kDecryptQuestion = Tr(u"ファイルの暗号化を解除しますか？");
// Asked before any command writes over another file.
inline constexpr ScreenText kReplaceQuestion = Tr(u"%sは既に存在します。上書きしますか？");

// JPG: a JPEG copy (quality 8, with the source's file times) of the previewed GIF or BMP next
// to it, named up to the first "." plus ".jpg"; silently nothing for ".JPG" and ".ENC" names.
// Another file of that name is replaced only after asking. Gives the source's name, which stays
// selected; the preview is read again with its information line on every failure.
std::optional<std::u16string> MakeJpegCopy(Host& host, std::u16string_view folder,
                                           std::u16string_view name, Picture& preview);

// LOCK: encrypts a plain picture to NAME.enc, or decrypts an ".enc" one back to its plain name,
// under `password`, after asking; another file of the target name is replaced only after asking
// too. Gives the new name.
std::optional<std::u16string> ToggleEncryption(Host& host, std::u16string_view folder,
                                               std::u16string_view name, Picture& preview,
                                               std::u16string_view password);

// Tells the user what came of enciphering or deciphering a file, in the commands' words (nothing
// when all went well); true when the new file is there.
bool ReportCipherOutcome(Host& host, CipherOutcome outcome);

// MEMO: the comment dialog over the previewed plain GIF's comment, which is rewritten on OK.
// True when the comment was rewritten (the browser shows the selection again).
bool EditGifComment(Host& host, Picture& preview);

}  // namespace dorimo
