/*
 * Moves pictures to and from bitmap files. Writing puts fixed headers in front of the surface's
 * memory, either into a buffer or straight into a file descriptor, and both ways share the same
 * header and row helpers. Reading takes the whole file, decodes it into the picture's surface and
 * sets the load state after that has succeeded. The layout query reads just the head of the file
 * and leaves the rest to the header parser.
 */
#include "imagefiles/bmp/BmpFile.h"

#include <algorithm>
#include <array>
#include <optional>

#include "imagefiles/FileBytes.h"
#include "imagefiles/FileNameRules.h"
#include "imagefiles/InfoOverlay.h"
#include "imagefiles/LittleEndian.h"
#include "imagefiles/bmp/BitmapLoader.h"
#include "platform/ReplaceFile.h"

namespace dorimo {
namespace {

constexpr std::size_t kBmpHeadersSize = 54;
constexpr std::uint32_t kInfoHeaderSize = 40;

// The pixel data of the file: the surface's rows as they lie in memory, bottom-up and padded.
std::span<const std::uint8_t> BmpRows(const Picture& picture) {
    return {picture.bits(), std::size_t(picture.imageSize())};
}

// The 14-byte file header and 40-byte info header written before the bits.
std::array<std::uint8_t, kBmpHeadersSize> BmpHeadersFor(const Picture& picture) {
    const std::uint32_t imageSize =
        std::uint32_t(picture.height()) * std::uint32_t(picture.stride());
    // Zero-filled, so the fields not stored below read as 0, among them the compression
    // (uncompressed) and the colour count.
    std::array<std::uint8_t, kBmpHeadersSize> h{};
    h[0] = 'B';
    h[1] = 'M';
    // Whole file length: with a stride of 16 and a height of 2 the image has 32 bytes and the file
    // 86.
    StoreLe32(&h[2], std::uint32_t(kBmpHeadersSize) + imageSize);
    // The pixels follow the headers directly, as there is no colour table.
    StoreLe32(&h[10], std::uint32_t(kBmpHeadersSize));
    StoreLe32(&h[14], kInfoHeaderSize);
    StoreLe32(&h[18], std::uint32_t(picture.width()));
    // A positive height marks the rows as bottom-up, the order in which the surface holds them.
    StoreLe32(&h[22], std::uint32_t(picture.height()));
    StoreLe16(&h[26], 1);
    StoreLe16(&h[28], 24);
    StoreLe32(&h[34], imageSize);
    return h;
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp(const Picture& picture) {
    const auto headers = BmpHeadersFor(picture);
    const std::span<const std::uint8_t> rows = BmpRows(picture);
    std::vector<std::uint8_t> file(headers.size() + rows.size());
    // The inner copy returns the position just behind the headers, where the outer one puts the
    // rows.
    std::copy(rows.begin(), rows.end(), std::copy(headers.begin(), headers.end(), file.begin()));
    return file;
}

std::error_code WriteBmp(int fd, const Picture& picture) {
    // The headers must go first, as the descriptor is written in sequence; after an error the rows
    // are not attempted.
    if (std::error_code error = WriteAllBytes(fd, BmpHeadersFor(picture))) return error;
    return WriteAllBytes(fd, BmpRows(picture));
}

PictureResult WriteBmpFile(const Picture& picture, std::u16string_view path) {
    // Tested before the path is touched, so a picture without a surface can't replace an existing
    // file.
    if (!picture.HasSurface()) return PictureFault::NoSurface;
    const std::error_code error = ReplaceFileWith(
        path, [&picture](int fd) { return WriteBmp(fd, picture); }, ReplaceOptions::KeepOld());
    if (error) return {PictureFault::NotWritten, error};
    return {};
}

PictureResult DecodeBmp(Picture& picture, std::span<const std::uint8_t> file) {
    // Loading finishes before the surface is created, so a damaged file is reported with the
    // picture unchanged. The loaded bitmap may point into `file`, which stays alive for the whole
    // call.
    const FaultOr<LoadedBitmap> bitmap = LoadedBitmap::Load(file);
    if (!bitmap) return bitmap.fault();
    // Every pixel is copied or converted from the file.
    if (!picture.CreateSurfaceToOverwrite(bitmap->width(), bitmap->height()) ||
        !picture.HasSurface()) {
        return PictureFault::NoMemory;
    }
    bitmap->CopyTo(picture.Surface());
    return {};
}

FaultOr<BitmapLayout> ReadBmpLayout(std::u16string_view path) {
    auto open = OpenWholeFile(path);
    if (!open) return open.fault();
    auto& [file, size] = *open;
    std::array<std::uint8_t, kBitmapHeadBytes> head;
    // The array is not initialised, so the parser is given just the bytes that were read, and no
    // more than the size found on opening.
    const std::size_t got = std::min(file.Read(head.data(), head.size()), size);
    return ParseBitmapLayout(std::span(head).first(got), std::uint64_t(size));
}

PictureResult ReadBmpFile(Picture& picture, std::u16string_view path, bool drawInfo) {
    const FaultOr<std::vector<std::uint8_t>> bytes = ReadFileBytes(path);
    if (!bytes) return bytes.fault();
    // On failure the picture stays as it was.
    if (PictureResult decoded = DecodeBmp(picture, *bytes); !decoded) return decoded;
    picture.BeginLoad(path);
    picture.FinishLoad(PictureKind::Bmp, NameTailContains(path, u".DEB"));
    if (drawInfo) {
        picture.info = MakeInfoLine(picture.width(), picture.height(), picture.decrypted,
                                    bytes->size(), std::nullopt);
    }
    return {};
}

}  // namespace dorimo
