#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "imagefiles/EncryptedPicture.h"
#include "picture/Picture.h"
#include "platform/Host.h"

namespace dorimo {

// The browser's commands that work on its preview picture as well as on the file `name` in
// `folder`: the JPEG copy, encryption and the GIF comment. As with the other file commands, a
// given name is what the browser selects after refilling its list.

inline constexpr const char16_t* kJpegCopyQuestion = u"Jpeg形式でコピーを作成しますか？";
inline constexpr const char16_t* kJpegCopyDone = u"Jpeg形式でコピーを保存しました";
inline constexpr const char16_t* kConversionFailed = u"変換時エラーが発生しました";
inline constexpr const char16_t* kSaveFailed = u"保存に失敗しました";
inline constexpr const char16_t* kCommentSaveFailed = u"保存に失敗しました。";
inline constexpr const char16_t* kInfoFailed = u"情報取得エラーが発生しました";
inline constexpr const char16_t* kEncryptQuestion = u"ファイルを暗号化しますか？";
inline constexpr const char16_t* kDecryptQuestion = u"ファイルの暗号化を解除しますか？";
// Asked before any command writes over another file.
inline constexpr const char16_t* kReplaceQuestion = u"%sは既に存在します。上書きしますか？";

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
