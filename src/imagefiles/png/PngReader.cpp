#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <vector>

#include "imagefiles/ByteSource.h"
#include "imagefiles/FileBytes.h"
#include "imagefiles/InfoOverlay.h"
#include "imagefiles/PictureLimits.h"
#include "imagefiles/png/PngCodec.h"
#include "imagefiles/png/PngFile.h"

namespace dorimo {
namespace {

constexpr std::size_t kSignatureBytes = 8;
constexpr std::array<std::uint8_t, kSignatureBytes> kSignature = {0x89, 'P',  'N',  'G',
                                                                  '\r', '\n', 0x1A, '\n'};
// The ancillary chunks other than tRNS say nothing a picture here keeps, so they are stepped over
// unread: libpng would make room for a text chunk of any length it claims (its limit is only a
// warning on reading), and a few bytes claiming gigabytes must not get them.
constexpr png_byte kSkippedChunks[] =
    "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0"
    "pHYs\0sBIT\0sCAL\0sPLT\0sRGB\0tEXt\0tIME\0zTXt";
// Room to read a file through: few reads, and all of it in the cache.
constexpr std::size_t kFileBufferBytes = 64 * 1024;

// libpng's data source: whatever it asks for comes from the bytes, and bytes that end early are
// a cut file.
void ReadFromSource(png_structp png, png_bytep into, std::size_t length) {
    auto& source = *static_cast<ByteSource*>(png_get_io_ptr(png));
    while (length > 0) {
        const ByteSpan got = source.Ahead(std::min(length, kFileBufferBytes));
        if (got.empty()) png_error(png, "the file is cut short");
        std::memcpy(into, got.data(), got.size());
        source.Advance(got.size());
        into += got.size();
        length -= got.size();
    }
}

// The signature is checked before libpng starts: only a file that has it is a PNG, damaged or not.
PictureResult CheckSignature(ByteSource& source) {
    const ByteSpan head = source.Ahead(kSignatureBytes);
    if (!std::equal(head.begin(), head.end(), kSignature.begin())) return PictureFault::NotAPicture;
    if (head.size() < kSignatureBytes) return PictureFault::Damaged;
    source.Advance(kSignatureBytes);
    return {};
}

std::uint32_t LoadBe32(const std::uint8_t* bytes) {
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 |
           std::uint32_t(bytes[2]) << 8 | bytes[3];
}

// The sizes are ours to limit, not libpng's: they are taken from the header chunk, which comes
// first, before libpng reads on to the pixels.
PictureResult CheckSize(ByteSource& source) {
    constexpr std::size_t kSizesEnd = 16;  // length, "IHDR", width, height
    const ByteSpan header = source.Ahead(kSizesEnd);
    if (header.size() < kSizesEnd || std::memcmp(&header[4], "IHDR", 4) != 0) return {};
    const std::uint32_t width = LoadBe32(&header[8]), height = LoadBe32(&header[12]);
    if (width > 0 && height > 0 && !PictureSizeAcceptable(width, height)) {
        return PictureFault::TooLarge;
    }
    return {};
}

// Reads the header into the codec.
PictureResult StartReading(PngReadCodec& codec, ByteSource& source) {
    if (!codec.ok()) return PictureFault::NoMemory;
    if (PictureResult signature = CheckSignature(source); !signature) return signature;
    if (PictureResult size = CheckSize(source); !size) return size;
    const bool read = PngProtected(codec.png, [&] {
        png_set_read_fn(codec.png, &source, ReadFromSource);
        png_set_sig_bytes(codec.png, kSignatureBytes);
        png_set_user_limits(codec.png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
        png_set_keep_unknown_chunks(codec.png, PNG_HANDLE_CHUNK_NEVER, kSkippedChunks,
                                    sizeof kSkippedChunks / 5);
        png_read_info(codec.png, codec.info);
    });
    if (!read) return PictureFault::Damaged;
    return {};
}

// A palette file whose tRNS chunk marks at most one entry transparent and keeps the others opaque
// is a palette picture; its transparent colour is the entry's own (`transparent`, or -1).
bool IsPalettePicture(png_structp png, png_infop info, int& transparent) {
    transparent = -1;
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) return false;
    png_bytep alphas = nullptr;
    int count = 0;
    if (png_get_tRNS(png, info, &alphas, &count, nullptr) == 0) return true;
    for (int i = 0; i < count; ++i) {
        if (alphas[i] == 255) continue;
        if (alphas[i] != 0 || transparent >= 0) return false;
        transparent = i;
    }
    return true;
}

void TakeOverPalette(png_structp png, png_infop info, int transparent, Picture& picture) {
    png_colorp entries = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &entries, &count);
    picture.paletteCount = std::min(count, 256);
    for (int i = 0; i < picture.paletteCount; ++i) {
        picture.palette[i] = {entries[i].red, entries[i].green, entries[i].blue};
    }
    if (transparent < 0 || transparent >= picture.paletteCount) return;
    const PaletteEntry& entry = picture.palette[transparent];
    picture.hasTransparency = true;
    picture.transparentIndex = transparent;
    picture.transparentRed = entry.red;
    picture.transparentGreen = entry.green;
    picture.transparentBlue = entry.blue;
}

// The rows libpng hands out: blue, green, red, with alpha behind them for a file that has any,
// 8-bit but for 16-bit files with alpha, which are composed at their own depth first.
struct PngOutput {
    bool alpha = false;
    bool sixteenBits = false;
};

PngOutput ChooseOutput(png_structp png, png_infop info, bool palettePicture) {
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    if (palettePicture) png_set_strip_alpha(png);
    const bool alpha = !palettePicture && (png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA ||
                                           png_get_valid(png, info, PNG_INFO_tRNS) != 0);
    const bool sixteenBits = alpha && png_get_bit_depth(png, info) == 16;
    if (sixteenBits) {
        png_set_swap(png);  // the samples in the machine's order
    } else {
        png_set_scale_16(png);
    }
    png_read_update_info(png, info);
    return {alpha, sixteenBits};
}

// Alpha over white, rounded, then scaled to 8 bits: what a viewer shows of the pixel on a white
// page. `Sample` is the row's sample: 8 or 16 bits.
template <class Sample>
void CompositeOnWhite(const std::uint8_t* row, std::uint8_t* bgr, std::size_t width) {
    constexpr std::uint64_t kFull = std::numeric_limits<Sample>::max();
    const auto* bgra = reinterpret_cast<const Sample*>(row);
    for (std::size_t x = 0; x < width; ++x, bgra += 4, bgr += 3) {
        const std::uint64_t alpha = bgra[3];
        for (int c = 0; c < 3; ++c) {
            const std::uint64_t shown =
                (bgra[c] * alpha + kFull * (kFull - alpha) + kFull / 2) / kFull;
            bgr[c] = static_cast<std::uint8_t>((shown * 255 + kFull / 2) / kFull);
        }
    }
}

// The surface's rows top row first, as libpng hands them out.
std::vector<png_bytep> SurfaceRows(const Picture& picture) {
    std::vector<png_bytep> rows(static_cast<std::size_t>(picture.height()));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        rows[y] = picture.bits() + (rows.size() - 1 - y) * std::size_t(picture.stride());
    }
    return rows;
}

// Reads every row into the surface: straight in without alpha; with it, a row at a time through
// a row of its own, or the whole picture first when it is interlaced.
bool ReadPixels(PngReadCodec& codec, Picture& picture, PngOutput output) {
    std::vector<png_bytep> rows = SurfaceRows(picture);
    if (!output.alpha) {
        return PngProtected(codec.png, [&] {
            png_read_image(codec.png, rows.data());
            png_read_end(codec.png, nullptr);
        });
    }
    const std::size_t width = std::size_t(picture.width());
    const bool interlaced = png_get_interlace_type(codec.png, codec.info) != PNG_INTERLACE_NONE;
    const std::size_t rowBytes = png_get_rowbytes(codec.png, codec.info);
    std::vector<std::uint8_t> rgba(rowBytes * (interlaced ? rows.size() : 1));
    std::vector<png_bytep> rgbaRows(interlaced ? rows.size() : 0);
    for (std::size_t y = 0; y < rgbaRows.size(); ++y) rgbaRows[y] = &rgba[y * rowBytes];
    const auto composite =
        output.sixteenBits ? CompositeOnWhite<std::uint16_t> : CompositeOnWhite<std::uint8_t>;
    return PngProtected(codec.png, [&] {
        if (interlaced) {
            png_read_image(codec.png, rgbaRows.data());
            for (std::size_t y = 0; y < rows.size(); ++y) composite(rgbaRows[y], rows[y], width);
        } else {
            for (std::size_t y = 0; y < rows.size(); ++y) {
                png_read_row(codec.png, rgba.data(), nullptr);
                composite(rgba.data(), rows[y], width);
            }
        }
        png_read_end(codec.png, nullptr);
    });
}

PictureResult Decode(Picture& picture, ByteSource& source) {
    PngReadCodec codec;
    if (PictureResult started = StartReading(codec, source); !started) return started;
    int transparent = -1;
    const bool palettePicture = IsPalettePicture(codec.png, codec.info, transparent);
    PngOutput output;
    if (!PngProtected(codec.png,
                      [&] { output = ChooseOutput(codec.png, codec.info, palettePicture); })) {
        return PictureFault::Damaged;
    }
    const auto width = static_cast<std::int32_t>(png_get_image_width(codec.png, codec.info));
    const auto height = static_cast<std::int32_t>(png_get_image_height(codec.png, codec.info));
    if (!picture.CreateSurfaceToOverwrite(width, height) || !picture.HasSurface()) {
        return PictureFault::NoMemory;
    }
    if (palettePicture) TakeOverPalette(codec.png, codec.info, transparent, picture);
    if (!ReadPixels(codec, picture, output)) return PictureFault::Damaged;
    return {};
}

}  // namespace

PictureResult DecodePng(Picture& picture, std::span<const std::uint8_t> file) {
    ByteSource source(file);
    return Decode(picture, source);
}

PictureResult ReadPngFile(Picture& picture, std::u16string_view path, bool drawInfo) {
    FaultOr<File> file = OpenPictureFileForReading(path);
    if (!file) return file.fault();
    picture.BeginLoad(path);
    const std::int64_t fileSize = std::max<std::int64_t>(file->Size(), 0);
    std::vector<std::uint8_t> buffer(kFileBufferBytes);
    ByteSource source(*file, buffer);
    PictureResult decoded = Decode(picture, source);
    if (!decoded) return decoded;
    picture.FinishLoad(PictureKind::Png, false);
    if (drawInfo) {
        picture.info = MakeInfoLine(picture.width(), picture.height(), picture.decrypted,
                                    std::uint64_t(fileSize), std::nullopt);
    }
    return decoded;
}

PictureResult ReadPngSize(std::u16string_view path, PngSize& size) {
    FaultOr<File> file = OpenPictureFileForReading(path);
    if (!file) return file.fault();
    std::vector<std::uint8_t> buffer(kFileBufferBytes);
    ByteSource source(*file, buffer);
    PngReadCodec codec;
    if (PictureResult started = StartReading(codec, source); !started) return started;
    size = {static_cast<std::int32_t>(png_get_image_width(codec.png, codec.info)),
            static_cast<std::int32_t>(png_get_image_height(codec.png, codec.info))};
    return {};
}

}  // namespace dorimo
