#include "imagefiles/EncryptedPicture.h"

#include <array>

#include "imagefiles/FileNameRules.h"
#include "imagefiles/PictureContainer.h"
#include "imagefiles/RememberedFileTimes.h"
#include "platform/Files.h"

namespace dorimo {
namespace {

// In the order of InnerType.
constexpr std::array<std::u16string_view, 3> kTemporaryCopies = {
    u"\\windows\\qkdr_tdec.dej", u"\\windows\\qkdr_tdec.deg", u"\\windows\\qkdr_tdec.deb"};

enum class Outcome {
    Done,
    SourceUnopenable,
    WrongPassword,
    TargetUncreatable,
    ReadFailed,
    WriteFailed,
};

// Ends a copy into `target`: the copy must have reached the storage completely, else the
// incomplete target is removed.
Outcome FinishCopy(File& target, std::u16string_view targetPath,
                   std::optional<std::uint64_t> copied, std::int64_t expected) {
    Outcome outcome = Outcome::Done;
    if (!copied) {
        outcome = Outcome::WriteFailed;
    } else if (expected < 0 || *copied != std::uint64_t(expected)) {
        outcome = Outcome::ReadFailed;
    } else if (!target.Flush()) {
        outcome = Outcome::WriteFailed;
    }
    if (!target.Close() && outcome == Outcome::Done) outcome = Outcome::WriteFailed;
    if (outcome != Outcome::Done) DeleteFile(targetPath);
    return outcome;
}

Outcome EncipherFile(std::u16string_view plainPath, std::u16string_view encryptedPath,
                     std::u16string_view password) {
    File plain = File::OpenForReading(plainPath);
    if (!plain.IsOpen()) return Outcome::SourceUnopenable;
    File container = File::CreateOrReplace(encryptedPath);
    if (!container.IsOpen()) return Outcome::TargetUncreatable;
    BlowfishContext cipher;
    SetPasswordKey(cipher, password);
    const ContainerHeader header = MakeContainerHeader(cipher);
    std::optional<std::uint64_t> copied;
    if (container.Write(header.data(), header.size())) {
        copied = CopyPieces(plain, container, cipher, PieceDirection::Encipher);
    }
    return FinishCopy(container, encryptedPath, copied, plain.Size());
}

Outcome DecipherFile(std::u16string_view encryptedPath, std::u16string_view plainPath,
                     std::u16string_view password, bool ownerOnly) {
    File container = File::OpenForReading(encryptedPath);
    if (!container.IsOpen()) return Outcome::SourceUnopenable;
    BlowfishContext cipher;
    SetPasswordKey(cipher, password);
    ContainerHeader header{};
    if (container.Read(header.data(), header.size()) != header.size() ||
        !ContainerHeaderMatches(header, cipher)) {
        return Outcome::WrongPassword;
    }
    File plain = File::CreateOrReplace(plainPath, ownerOnly);
    if (!plain.IsOpen()) return Outcome::TargetUncreatable;
    const auto copied = CopyPieces(container, plain, cipher, PieceDirection::Decipher);
    const std::int64_t size = container.Size();
    return FinishCopy(plain, plainPath, copied, size < 0 ? -1 : size - std::int64_t(header.size()));
}

// The texts of the encrypt and decrypt commands.
std::u16string_view CommandMessage(Outcome outcome) {
    switch (outcome) {
        case Outcome::SourceUnopenable:
            return u"ファイルを開けませんでした";
        case Outcome::WrongPassword:
            return u"パスワードが間違っています";
        case Outcome::TargetUncreatable:
            return u"出力先ファイルを開けませんでした";
        case Outcome::ReadFailed:
            return u"データの読み込みに失敗しました";
        case Outcome::WriteFailed:
            return u"保存に失敗しました";
        case Outcome::Done:
            break;
    }
    return {};
}

// The message pictures of the preview.
std::u16string_view PreviewMessage(Outcome outcome) {
    switch (outcome) {
        case Outcome::SourceUnopenable:
            return u"File Open error";
        case Outcome::WrongPassword:
            return u"Invalid Password";
        case Outcome::TargetUncreatable:
        case Outcome::WriteFailed:
            return u"Temp file create error";
        case Outcome::ReadFailed:
            return u"File load error";
        case Outcome::Done:
            break;
    }
    return {};
}

void Tell(Host& host, std::u16string_view text) {
    host.ShowMessage(text, MessageButtons::Ok);
}

// After a complete copy: the new file takes the times the old one had before it was read (the
// reading itself moves the access time), then the old one goes.
void ReplaceSource(Host& host, const Picture& picture, std::u16string_view sourcePath,
                   std::u16string_view targetPath) {
    RestoreFileTimes(picture, targetPath);
    if (!DeleteFile(sourcePath)) Tell(host, u"ファイルの削除に失敗しました");
}

bool RefuseEmptyPassword(Host& host, std::u16string_view password) {
    if (!password.empty()) return false;
    Tell(host, u"パスワードを設定して下さい");
    return true;
}

}  // namespace

bool EncryptPictureFile(Host& host, Picture& picture, std::u16string_view plainPath,
                        std::u16string_view encryptedPath, std::u16string_view password) {
    if (RefuseEmptyPassword(host, password)) return false;
    RememberFileTimes(picture, plainPath);
    const Outcome outcome = EncipherFile(plainPath, encryptedPath, password);
    if (outcome != Outcome::Done) {
        Tell(host, CommandMessage(outcome));
        return false;
    }
    ReplaceSource(host, picture, plainPath, encryptedPath);
    return true;
}

bool DecryptPictureFile(Host& host, Picture& picture, std::u16string_view encryptedPath,
                        std::u16string_view plainPath, std::u16string_view password) {
    if (RefuseEmptyPassword(host, password)) return false;
    RememberFileTimes(picture, encryptedPath);
    const Outcome outcome = DecipherFile(encryptedPath, plainPath, password, false);
    if (outcome != Outcome::Done) {
        Tell(host, CommandMessage(outcome));
        return false;
    }
    ReplaceSource(host, picture, encryptedPath, plainPath);
    return true;
}

bool OpenEncryptedPicture(Picture& picture, std::u16string_view encryptedPath,
                          std::u16string_view temporaryPath, std::u16string_view password) {
    if (password.empty()) {
        picture.CreateMessagePicture(200, 30, u"Password Encrypted");
        return false;
    }
    const Outcome outcome = DecipherFile(encryptedPath, temporaryPath, password, true);
    if (outcome != Outcome::Done) {
        picture.CreateMessagePicture(200, 30, PreviewMessage(outcome));
        return false;
    }
    return true;
}

bool CountsAsEncrypted(std::u16string_view path) {
    return NameTailContains(path, u".ENC");
}

std::u16string EncryptedPathFor(std::u16string_view plainPath) {
    return std::u16string(plainPath) + u".enc";
}

std::u16string PlainPathFor(std::u16string_view encryptedPath) {
    return std::u16string(encryptedPath.substr(
        0, encryptedPath.size() - std::min<std::size_t>(4, encryptedPath.size())));
}

std::optional<InnerType> InnerTypeOf(std::u16string_view encryptedPath) {
    constexpr std::array<std::u16string_view, 3> kExtensions = {u".JPG", u".GIF", u".BMP"};
    for (std::size_t i = 0; i < kExtensions.size(); ++i) {
        if (NameTailContains(encryptedPath, kExtensions[i], 9)) return InnerType(i);
    }
    return std::nullopt;
}

std::optional<std::u16string_view> TemporaryCopyFor(std::u16string_view encryptedPath) {
    const std::optional<InnerType> type = InnerTypeOf(encryptedPath);
    if (!type) return std::nullopt;
    return kTemporaryCopies[std::size_t(*type)];
}

void DeleteTemporaryCopies() {
    for (std::u16string_view copy : kTemporaryCopies) DeleteFile(copy);
}

}  // namespace dorimo
