#include "imagefiles/EncryptedPicture.h"

#include <sys/mman.h>
#include <sys/stat.h>

#include <array>
#include <functional>
#include <optional>

#include "imagefiles/FileNameRules.h"
#include "imagefiles/PictureContainer.h"
#include "imagefiles/RememberedFileTimes.h"
#include "imagefiles/WholePicture.h"
#include "platform/Files.h"
#include "platform/ReplaceFile.h"
#include "platform/Translation.h"

namespace dorimo {
namespace {

// In the order of InnerType.
constexpr std::array<std::u16string_view, 3> kTemporaryCopies = {
    u"\\windows\\qkdr_tdec.dej", u"\\windows\\qkdr_tdec.deg", u"\\windows\\qkdr_tdec.deb"};

using Outcome = CipherOutcome;

// CopyPieces' sink over the new file that ReplaceFile hands out.
class DescriptorSink {
  public:
    explicit DescriptorSink(int fd) : fd_(fd) {}
    bool Write(const void* data, std::size_t count) {
        // WriteAllBytes gives an error code, which is false when all went well; hence the
        // negation.
        return !WriteAllBytes(fd_, std::span(static_cast<const std::uint8_t*>(data), count));
    }

  private:
    // Borrowed: the sink does not close it.
    int fd_;
};

// The error only tells ReplaceFileWith to give up; the real reason stands in the `outcome` of
// CopyIntoNewFile.
std::error_code Failed() {
    return std::make_error_code(std::errc::io_error);
}

// The deciphered file, read back from the new file before it takes its name.
bool WrittenFileLooksWhole(int fd, InnerType type) {
    struct stat info {};
    if (fstat(fd, &info) != 0) return false;
    // mmap refuses a length of 0, so an empty file is judged by an empty span instead.
    if (info.st_size == 0) return LooksWhole(type, {});
    // Reads the file in place through the page cache, without a buffer of its size. The descriptor
    // has to be open for reading as well as for writing.
    void* mapped = mmap(nullptr, std::size_t(info.st_size), PROT_READ, MAP_SHARED, fd, 0);
    if (mapped == MAP_FAILED) return false;
    const bool whole =
        LooksWhole(type, std::span(static_cast<const std::uint8_t*>(mapped), info.st_size));
    munmap(mapped, std::size_t(info.st_size));
    return whole;
}

// Copies `source` (after the header, for a container) into the new file at `targetPath`, which
// takes its name only once it is complete and flushed. `check` judges the new file before that.
Outcome CopyIntoNewFile(File& source, std::int64_t expected, std::u16string_view targetPath,
                        const ReplaceOptions& options, const BlowfishContext& cipher,
                        PieceDirection direction, const std::function<Outcome(int)>& check) {
    // Stands as the result when ReplaceFileWith fails before it has called `write`, which sets it
    // anew at each step.
    Outcome outcome = Outcome::TargetUncreatable;
    const auto write = [&](int fd) -> std::error_code {
        DescriptorSink sink(fd);
        if (direction == PieceDirection::Encipher) {
            // The header goes in front of the data, so that DecipherFile can test the password
            // before it creates anything.
            const ContainerHeader header = MakeContainerHeader(cipher);
            outcome = Outcome::WriteFailed;
            if (!sink.Write(header.data(), header.size())) return Failed();
        }
        const std::optional<std::uint64_t> copied = CopyPieces(source, sink, cipher, direction);
        // `expected` is the number of data bytes the source's size promises; a negative one means
        // the size is not known and counts as a failed read. With 1000 expected and 600 copied the
        // result is ReadFailed, and `check` is not run, so it sees only copies of full length.
        outcome = !copied                                              ? Outcome::WriteFailed
                  : expected < 0 || *copied != std::uint64_t(expected) ? Outcome::ReadFailed
                                                                       : check(fd);
        if (outcome != Outcome::Done) return Failed();
        outcome = Outcome::WriteFailed;  // until the file is in place
        return {};
    };
    const std::error_code error = ReplaceFileWith(targetPath, write, options);
    if (!error) return Outcome::Done;
    // A taken target name is told by the error itself: if it came to light only after `write` had
    // finished, `outcome` would say WriteFailed.
    return error == std::errc::file_exists ? Outcome::TargetUncreatable : outcome;
}

// The source is deleted once the new file is whole: only a file the program may replace.
std::optional<Outcome> RefuseProtectedSource(std::u16string_view sourcePath) {
    const std::error_code refused = CheckReplaceable(sourcePath);
    if (refused == std::errc::permission_denied ||
        refused == std::errc::too_many_symbolic_link_levels) {
        return Outcome::SourceProtected;
    }
    return std::nullopt;  // anything else is for the opening to report
}

Outcome EncipherFile(std::u16string_view plainPath, std::u16string_view encryptedPath,
                     std::u16string_view password) {
    if (auto refused = RefuseProtectedSource(plainPath)) return *refused;
    File plain = File::OpenForReading(plainPath);
    if (!plain.IsOpen()) return Outcome::SourceUnopenable;
    BlowfishContext cipher;
    SetPasswordKey(cipher, password);
    // Never over another file; the container keeps the picture's permissions.
    const ReplaceOptions options = ReplaceOptions::Exactly(plain.Permissions()).NotReplacing();
    return CopyIntoNewFile(plain, plain.Size(), encryptedPath, options, cipher,
                           PieceDirection::Encipher, [](int) { return Outcome::Done; });
}

Outcome DecipherFile(std::u16string_view encryptedPath, std::u16string_view plainPath,
                     std::u16string_view password, bool temporaryCopy) {
    if (!temporaryCopy) {
        if (auto refused = RefuseProtectedSource(encryptedPath)) return *refused;
    }
    File container = File::OpenForReading(encryptedPath);
    if (!container.IsOpen()) return Outcome::SourceUnopenable;
    BlowfishContext cipher;
    SetPasswordKey(cipher, password);
    ContainerHeader header{};
    if (container.Read(header.data(), header.size()) != header.size() ||
        !ContainerHeaderMatches(header, cipher)) {
        return Outcome::WrongPassword;
    }
    // The temporary copy is ours to overwrite; a plain file never replaces another and keeps the
    // container's permissions.
    const ReplaceOptions options =
        temporaryCopy ? ReplaceOptions::OwnerOnly()
                      : ReplaceOptions::Exactly(container.Permissions()).NotReplacing();
    const std::optional<InnerType> type = InnerTypeOf(encryptedPath);
    const auto check = [type](int fd) {
        return !type || WrittenFileLooksWhole(fd, *type) ? Outcome::Done : Outcome::Incomplete;
    };
    const std::int64_t size = container.Size();
    return CopyIntoNewFile(container, size < 0 ? -1 : size - std::int64_t(header.size()), plainPath,
                           options, cipher, PieceDirection::Decipher, check);
}

// After a complete copy: the new file takes the times the old one had before it was read (the
// reading itself moves the access time), then the old one goes.
Outcome ReplaceSource(const Picture& picture, std::u16string_view sourcePath,
                      std::u16string_view targetPath) {
    RestoreFileTimes(picture, targetPath);
    return DeleteFile(sourcePath) ? Outcome::Done : Outcome::SourceKept;
}

// Encrypting under the code page's '?' would make different passwords one and the same.
std::optional<Outcome> RefusedPassword(std::u16string_view password) {
    if (password.empty()) return Outcome::EmptyPassword;
    if (!PasswordFitsCodePage(password)) return Outcome::UnusablePassword;
    return std::nullopt;
}

}  // namespace

CipherOutcome EncryptPictureFile(Picture& picture, std::u16string_view plainPath,
                                 std::u16string_view encryptedPath, std::u16string_view password) {
    if (!ContainerCanHold(plainPath)) return Outcome::TypeNotHeld;
    if (const auto refused = RefusedPassword(password)) return *refused;
    RememberFileTimes(picture, plainPath);
    const Outcome outcome = EncipherFile(plainPath, encryptedPath, password);
    if (outcome != Outcome::Done) return outcome;
    return ReplaceSource(picture, plainPath, encryptedPath);
}

CipherOutcome DecryptPictureFile(Picture& picture, std::u16string_view encryptedPath,
                                 std::u16string_view plainPath, std::u16string_view password) {
    if (const auto refused = RefusedPassword(password)) return *refused;
    RememberFileTimes(picture, encryptedPath);
    const Outcome outcome = DecipherFile(encryptedPath, plainPath, password, false);
    if (outcome != Outcome::Done) return outcome;
    return ReplaceSource(picture, encryptedPath, plainPath);
}

CipherOutcome OpenEncryptedPicture(std::u16string_view encryptedPath,
                                   std::u16string_view temporaryPath,
                                   std::u16string_view password) {
    if (const auto refused = RefusedPassword(password)) return *refused;
    return DecipherFile(encryptedPath, temporaryPath, password, true);
}

bool ContainerCanHold(std::u16string_view plainPath) {
    return !NameTailContains(plainPath, u".PNG");
}

bool CountsAsEncrypted(std::u16string_view path) {
    return NameTailContains(path, u".ENC");
}

std::u16string EncryptedPathFor(std::u16string_view plainPath) {
    return std::u16string(plainPath) + u".enc";
}

std::u16string PlainPathFor(std::u16string_view encryptedPath) {
    // The min keeps the subtraction from wrapping on a path shorter than four characters, which
    // gives an empty text; "a.jpg.enc" gives "a.jpg".
    return std::u16string(encryptedPath.substr(
        0, encryptedPath.size() - std::min<std::size_t>(4, encryptedPath.size())));
}

std::optional<InnerType> InnerTypeOf(std::u16string_view encryptedPath) {
    constexpr std::array<std::u16string_view, 3> kExtensions = {u".JPG", u".GIF", u".BMP"};
    for (std::size_t i = 0; i < kExtensions.size(); ++i) {
        // The index is cast straight to the type, so this list, InnerType and kTemporaryCopies
        // must keep the same order.
        if (NameTailContains(encryptedPath, kExtensions[i], 9)) return InnerType(i);
    }
    return std::nullopt;
}

std::optional<std::u16string_view> TemporaryCopyFor(std::u16string_view encryptedPath) {
    const std::optional<InnerType> type = InnerTypeOf(encryptedPath);
    if (!type) return std::nullopt;
    // One fixed name for each type, so deciphering another picture of that type writes over the
    // earlier copy.
    return kTemporaryCopies[std::size_t(*type)];
}

void DeleteTemporaryCopies() {
    // The results are not looked at: copies that were never made are simply passed over, and the
    // fixed names save keeping a record of those that were.
    for (std::u16string_view copy : kTemporaryCopies) DeleteFile(copy);
}

}  // namespace dorimo
