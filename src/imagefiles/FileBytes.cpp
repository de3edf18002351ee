/*
 * Opens picture files and reads them whole, each function building on the one before it and
 * passing that one's fault up unchanged.
 */
#include "imagefiles/FileBytes.h"

#include <cerrno>
#include <new>
#include <utility>

#include "platform/Files.h"

namespace dorimo {

FaultOr<File> OpenPictureFileForReading(std::u16string_view path) {
    File file = File::OpenForReading(path);
    if (!file.IsOpen()) return FaultOfOpening({errno, std::generic_category()});
    return file;
}

FaultOr<std::pair<File, std::size_t>> OpenWholeFile(std::u16string_view path) {
    FaultOr<File> file = OpenPictureFileForReading(path);
    if (!file) return file.fault();
    const std::int64_t size = file->Size();
    // Both checks must precede the cast, which would turn a negative size into a huge one.
    if (size < 0) return PictureFault::NotReadable;
    if (size > kMaxFileBytes) return PictureFault::TooLarge;
    return std::pair{std::move(*file), static_cast<std::size_t>(size)};
}

FaultOr<std::vector<std::uint8_t>> ReadFileBytes(std::u16string_view path) {
    auto open = OpenWholeFile(path);
    if (!open) return open.fault();
    try {
        std::vector<std::uint8_t> bytes(open->second);
        // Cut to what was read: 60 bytes from a 100-byte file leave 60, without trailing zeros.
        bytes.resize(open->first.Read(bytes.data(), bytes.size()));
        return bytes;
    } catch (const std::bad_alloc&) {
        return PictureFault::NoMemory;
    }
}

}  // namespace dorimo
