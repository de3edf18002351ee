/*
 * Turns a picture in memory into a PNG byte stream, and optionally a file on disk. EncodePng lays
 * out row pointers first, over palette indices when the picture has a palette and over its surface
 * otherwise, then lets libpng pull from those rows and append through AppendToFile. WritePalette
 * has to run before the header chunks are written, since the palette is one of them. WritePngFile
 * encodes everything into a vector before it touches the target path.
 */
#include <algorithm>
#include <exception>
#include <vector>

#include "imagefiles/gif/GifIndexMap.h"
#include "imagefiles/png/PngCodec.h"
#include "imagefiles/png/PngFile.h"
#include "platform/ReplaceFile.h"

namespace dorimo {
namespace {

// libpng's data sink appending to the file in memory; no memory left is a fatal error.
void AppendToFile(png_structp png, png_bytep data, std::size_t length) {
    auto& out = *static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    try {
        out.insert(out.end(), data, data + length);
    } catch (const std::exception&) {
        png_error(png, "out of memory");
    }
}

void FlushNothing(png_structp) {}

// The palette up to its last entry a pixel or the transparent colour uses, at least the picture's
// own entries; entries past the picture's are black, as in the GIF writer's table.
void WritePalette(png_structp png, png_infop info, const Picture& picture,
                  const std::vector<std::uint8_t>& indices) {
    // An empty index vector has no maximum to dereference, so it counts as index 0.
    const std::uint8_t highest =
        indices.empty() ? 0 : *std::max_element(indices.begin(), indices.end());
    // With 4 picture colours and a highest index of 6 the count is 7; a transparent index of 9
    // then raises it to 10, and entries 4 to 9 stay black.
    int count = std::max(picture.paletteCount, int(highest) + 1);
    if (picture.hasTransparency) count = std::max(count, picture.transparentIndex + 1);
    // A transparent index above 255 could push the count past the entries array, which is also the
    // most a PNG palette holds.
    count = std::min(count, 256);
    png_color entries[256] = {};
    for (int i = 0; i < std::min(count, picture.paletteCount); ++i) {
        entries[i] = {picture.palette[i].red, picture.palette[i].green, picture.palette[i].blue};
    }
    png_set_PLTE(png, info, entries, count);
    // The index is used below to write into alphas, so one outside 0 to 255 leaves the picture
    // opaque.
    if (!picture.hasTransparency || picture.transparentIndex < 0 ||
        picture.transparentIndex > 255) {
        return;
    }
    png_byte alphas[256];
    std::fill_n(alphas, 256, png_byte{255});
    alphas[picture.transparentIndex] = 0;
    // Entries after the last one given are opaque by the PNG standard, so index 9 needs ten
    // alphas: nine of 255 and a 0.
    png_set_tRNS(png, info, alphas, picture.transparentIndex + 1, nullptr);
}

// Top row first, as libpng takes them: the surface's rows, or the palette indices' rows.
std::vector<png_bytep> RowsOf(std::uint8_t* first, std::size_t rowBytes, std::size_t height,
                              bool bottomUp) {
    std::vector<png_bytep> rows(height);
    for (std::size_t y = 0; y < height; ++y) {
        // For three bottom-up rows, y = 0 points at first + 2 * rowBytes and y = 2 at first
        // itself.
        rows[y] = first + (bottomUp ? height - 1 - y : y) * rowBytes;
    }
    return rows;
}

}  // namespace

PictureResult EncodePng(const Picture& picture, std::vector<std::uint8_t>& out) {
    if (!picture.HasSurface()) return PictureFault::NoSurface;
    const bool palette = picture.paletteCount > 0;
    std::vector<std::uint8_t> indices;
    std::vector<png_bytep> rows;
    try {
        // The row pointers lead into this vector, so it must stay alive and unresized until the
        // image is written.
        if (palette) indices = BuildGifIndexMap(picture);
        // The index rows are packed one byte per pixel, so their step is the width, while surface
        // rows step by the stride.
        rows = palette ? RowsOf(indices.data(), std::size_t(picture.width()),
                                std::size_t(picture.height()), false)
                       : RowsOf(picture.bits(), std::size_t(picture.stride()),
                                std::size_t(picture.height()), true);
    } catch (const std::exception&) {
        return PictureFault::NoMemory;
    }
    PngWriteCodec codec;
    if (!codec.ok()) return PictureFault::NoMemory;
    // The caller's vector may already hold bytes; on failure it is cut back to this length, which
    // drops only the partial PNG.
    const std::size_t before = out.size();
    const bool written = PngProtected(codec.png, [&] {
        png_set_write_fn(codec.png, &out, AppendToFile, FlushNothing);
        png_set_IHDR(codec.png, codec.info, png_uint_32(picture.width()),
                     png_uint_32(picture.height()), 8,
                     palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        if (palette) WritePalette(codec.png, codec.info, picture, indices);
        png_write_info(codec.png, codec.info);
        // Surface pixels are stored blue first; libpng swaps them while writing. Palette rows are
        // single indices and need no swap.
        if (!palette) png_set_bgr(codec.png);
        png_write_image(codec.png, rows.data());
        png_write_end(codec.png, nullptr);
    });
    if (written) return {};
    out.resize(before);
    return PictureFault::NoMemory;
}

PictureResult WritePngFile(const Picture& picture, std::u16string_view path) {
    std::vector<std::uint8_t> file;
    if (PictureResult encoded = EncodePng(picture, file); !encoded) return encoded;
    if (const std::error_code error = ReplaceFileContents(path, file, ReplaceOptions::KeepOld())) {
        return {PictureFault::NotWritten, error};
    }
    return {};
}

}  // namespace dorimo
