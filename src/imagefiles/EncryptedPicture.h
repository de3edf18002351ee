#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "picture/Picture.h"
#include "platform/Translation.h"

namespace dorimo {

// Password-encrypted pictures (container layout in PictureContainer.h), keyed with the password
// in use. The operations construct, key and discard their own cipher. The new file takes its name
// only when it is complete and flushed, never over another file, with the permissions of the file
// it comes from; only then is the source deleted. A failure part-way (a read error, a full disk,
// a container cut short, a password the code page cannot hold) leaves no new file and keeps the
// source. A source the replacing routine would not replace (CheckReplaceable) is refused before
// anything is written (kProtectedFileMessage).

// The refusal of a source that is read-only, another user's or a link the program does not
// follow: encrypting or decrypting would delete it, which the program never does to such a file.
inline constexpr ScreenText kProtectedFileMessage =
    Tr(u"読み取り専用か他のユーザーのファイルなので変更できません");

// The refusal of a picture the container cannot name: its inner type is JPEG, GIF or BMP, so a
// PNG inside could never be shown again.
inline constexpr ScreenText kTypeNotHeldMessage =
    Tr(u"PNG画像は暗号化できません（暗号化できるのはJPEG、GIF、BMPの画像だけです）");

// What came of enciphering or deciphering; the callers say it in their own words.
enum class CipherOutcome {
    Done,
    SourceKept,  // the new file is complete, but the old one could not be deleted
    EmptyPassword,
    UnusablePassword,  // a character CP932 cannot hold (PasswordFitsCodePage)
    SourceUnopenable,
    SourceProtected,  // read-only, another user's or a link not followed (kProtectedFileMessage)
    TypeNotHeld,      // a PNG, which the container cannot name (kTypeNotHeldMessage)
    WrongPassword,
    TargetUncreatable,
    ReadFailed,
    WriteFailed,
    Incomplete,  // the deciphered picture does not reach its end: a cut container
};
// Whether the new file is there (the old one may be too).
constexpr bool Succeeded(CipherOutcome outcome) {
    return outcome == CipherOutcome::Done || outcome == CipherOutcome::SourceKept;
}

// Replaces the plain file by its container; the container gets the plain file's times. A PNG is
// refused before anything is written.
// `picture` serves only to park the file times.
[[nodiscard]] CipherOutcome EncryptPictureFile(Picture& picture, std::u16string_view plainPath,
                                               std::u16string_view encryptedPath,
                                               std::u16string_view password);
// Replaces the container by the plain file, with the container's times; a wrong password, or a
// container whose picture does not reach its end (LooksWhole), creates nothing and leaves the
// container as it was.
[[nodiscard]] CipherOutcome DecryptPictureFile(Picture& picture, std::u16string_view encryptedPath,
                                               std::u16string_view plainPath,
                                               std::u16string_view password);
// Deciphers the container into a temporary copy (owner-only) for viewing.
[[nodiscard]] CipherOutcome OpenEncryptedPicture(std::u16string_view encryptedPath,
                                                 std::u16string_view temporaryPath,
                                                 std::u16string_view password);

// Whether a plain file may go into a container: not a PNG (kTypeNotHeldMessage).
bool ContainerCanHold(std::u16string_view plainPath);

// Names: ".ENC" among the last five characters (upper-cased) marks a container; encrypting
// appends ".enc", decrypting drops the last four characters.
bool CountsAsEncrypted(std::u16string_view path);
std::u16string EncryptedPathFor(std::u16string_view plainPath);
std::u16string PlainPathFor(std::u16string_view encryptedPath);

// A container's inner type: ".JPG", ".GIF" or ".BMP" among the last nine characters
// (upper-cased), tested in that order; nothing for any other type ("Unknown File Type").
enum class InnerType { Jpeg, Gif, Bmp };
std::optional<InnerType> InnerTypeOf(std::u16string_view encryptedPath);

// The temporary copy for a container's inner type, in the private runtime folder "\windows\".
std::optional<std::u16string_view> TemporaryCopyFor(std::u16string_view encryptedPath);
// Removes all three temporary copies (at the browser's start and close).
void DeleteTemporaryCopies();

}  // namespace dorimo
