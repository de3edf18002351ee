#include "imagefiles/gif/GifWriter.h"

#include <new>

#include "imagefiles/LittleEndian.h"
#include "imagefiles/gif/GifBlocks.h"
#include "imagefiles/gif/GifCommentText.h"
#include "imagefiles/gif/GifIndexMap.h"
#include "imagefiles/gif/GifLzwEncoder.h"
#include "platform/ReplaceFile.h"

namespace dorimo {

namespace {

constexpr int kIndexBits = 8;
using Bytes = std::vector<std::uint8_t>;

// GIF fields are low byte first: a width of 320 (0x0140) is appended as 40 01. The cast drops
// higher bits, so the value must lie within 0 to 65535.
void Append16(Bytes& out, int value) {
    std::uint8_t le[2];
    StoreLe16(le, static_cast<std::uint16_t>(value));
    out.insert(out.end(), le, le + 2);
}

void WriteHeaderWithGlobalTable(Bytes& out, const Picture& picture) {
    const char signature[] = "GIF89a";
    out.insert(out.end(), signature, signature + 6);
    Append16(out, picture.width());
    Append16(out, picture.height());
    out.push_back(0xF7);  // global table of 256 entries, 8-bit colour resolution, not sorted
    out.push_back(0);     // background colour index
    out.push_back(0);     // pixel aspect ratio
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry entry = i < picture.paletteCount ? picture.palette[i] : PaletteEntry{};
        out.insert(out.end(), {entry.red, entry.green, entry.blue});
    }
}

// The program's comment, as the handheld writes it (with its terminating zero), or a given one.
void WriteCommentExtension(Bytes& out, std::optional<std::u16string_view> comment) {
    if (comment) {
        const Bytes block = MakeCommentExtension(*comment);
        out.insert(out.end(), block.begin(), block.end());
        return;
    }
    out.insert(out.end(), {kGifExtension, kGifLabelComment, sizeof kGifWriterComment});
    out.insert(out.end(), kGifWriterComment, kGifWriterComment + sizeof kGifWriterComment);
    out.push_back(0x00);
}

void WriteGraphicControlExtension(Bytes& out, const Picture& picture) {
    const bool transparent = picture.hasTransparency;
    out.insert(out.end(), {kGifExtension, kGifLabelGraphicControl, 4});
    out.push_back(transparent ? 0x01 : 0x00);  // disposal 0, no user input
    Append16(out, 0);                          // delay
    out.push_back(transparent ? static_cast<std::uint8_t>(picture.transparentIndex) : 0);
    out.push_back(0x00);
}

void WriteImageDescriptor(Bytes& out, const Picture& picture) {
    out.push_back(kGifImageDescriptor);
    Append16(out, 0);
    Append16(out, 0);
    Append16(out, picture.width());
    Append16(out, picture.height());
    out.push_back(0x00);  // no local table, not interlaced
}

bool WriteImageData(Bytes& out, const Picture& picture) {
    const Bytes indices = BuildGifIndexMap(picture);
    out.push_back(kIndexBits);  // LZW minimum code size
    // Made once per thread: its dictionary and code buffer serve every picture saved after.
    thread_local GifLzwEncoder encoder;
    // A failure leaves a partial file in `out`, which EncodeGif drops. After success the zero byte
    // ends the chain of data sub-blocks.
    if (!encoder.Encode(indices.data(), indices.size(), kIndexBits, out)) return false;
    out.push_back(0x00);
    return true;
}

void WriteTrailer(Bytes& out) {
    out.push_back(kGifTrailer);
}

}  // namespace

std::optional<Bytes> EncodeGif(const Picture& picture, std::optional<std::u16string_view> comment) {
    constexpr int kMaxSide = 65535;  // the sizes are 16-bit fields
    if (picture.paletteCount == 0 || !picture.HasSurface() || picture.width() <= 0 ||
        picture.height() <= 0 || picture.width() > kMaxSide || picture.height() > kMaxSide) {
        return std::nullopt;
    }
    try {
        Bytes out;
        out.reserve(1024 + std::size_t(picture.width()) * std::size_t(picture.height()));
        WriteHeaderWithGlobalTable(out, picture);
        WriteCommentExtension(out, comment);
        WriteGraphicControlExtension(out, picture);
        WriteImageDescriptor(out, picture);
        if (!WriteImageData(out, picture)) return std::nullopt;
        WriteTrailer(out);
        return out;
    } catch (const std::bad_alloc&) {
        return std::nullopt;  // no memory for the index map or the file: nothing is written
    }
}

PictureResult WriteGifFile(const Picture& picture, std::u16string_view path,
                           std::optional<std::u16string_view> comment) {
    if (!picture.HasSurface()) return PictureFault::NoSurface;
    if (picture.paletteCount == 0) return PictureFault::NeedsPalette;
    const auto bytes = EncodeGif(picture, comment);
    if (!bytes) return PictureFault::NoMemory;  // or a side the format cannot hold
    if (const std::error_code error =
            ReplaceFileContents(path, *bytes, ReplaceOptions::KeepOld())) {
        return {PictureFault::NotWritten, error};
    }
    return {};
}

}  // namespace dorimo
