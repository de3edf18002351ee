/*
 * Reads a picture file through giflib, libjpeg or libpng into one common form, RGB pixels in rows
 * from the top, plus a few format details that tests ask about. Compare then measures how far a
 * Picture is from such a result. A file that can't be opened gives a Decoded of width 0 without
 * pixels, so a test should check the size before it compares or calls At.
 */
#include "qt/support/PeerDecoders.h"

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace dorimo::qttest {

Decoded DecodeWithGiflib(const std::filesystem::path& file) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(file.c_str(), &error);
    Decoded decoded;
    if (gif == nullptr) return decoded;
    // Slurping reads the whole file into memory; only the first image is used from here on.
    if (DGifSlurp(gif) == GIF_OK && gif->ImageCount >= 1) {
        const SavedImage& image = gif->SavedImages[0];
        // An image's own colour map takes precedence over the one shared by the file.
        const ColorMapObject* map =
            image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        decoded.width = image.ImageDesc.Width;
        decoded.height = image.ImageDesc.Height;
        for (int i = 0; i < decoded.width * decoded.height; ++i) {
            // The raster holds one palette index per pixel, looked up here to get its colour.
            const GifColorType& c = map->Colors[image.RasterBits[i]];
            decoded.pixels.push_back({c.Red, c.Green, c.Blue});
        }
        // A comment is its block and the sub-blocks that continue it.
        for (int i = 0; i < image.ExtensionBlockCount; ++i) {
            const ExtensionBlock& block = image.ExtensionBlocks[i];
            const std::string bytes(reinterpret_cast<const char*>(block.Bytes),
                                    static_cast<std::size_t>(block.ByteCount));
            if (block.Function == COMMENT_EXT_FUNC_CODE) decoded.comments.push_back(bytes);
            // A continuation is joined to the latest comment, so a text split over two blocks
            // comes back as one string.
            if (block.Function == CONTINUE_EXT_FUNC_CODE && !decoded.comments.empty()) {
                decoded.comments.back() += bytes;
            }
        }
        GraphicsControlBlock control;
        // Fails when the image has no graphic control block, which leaves transparentIndex at -1.
        if (DGifSavedExtensionToGCB(gif, 0, &control) == GIF_OK) {
            decoded.transparentIndex = control.TransparentColor;
        }
    }
    DGifCloseFile(gif, &error);
    return decoded;
}

Decoded DecodeWithLibjpeg(const std::filesystem::path& file) {
    Decoded decoded;
    FILE* in = std::fopen(file.c_str(), "rb");
    if (in == nullptr) return decoded;
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, in);
    jpeg_read_header(&info, TRUE);
    // The tables are filled in while the header is read, so this must come after jpeg_read_header.
    if (const JQUANT_TBL* table = info.quant_tbl_ptrs[0]) {
        decoded.largestQuantizer = *std::max_element(table->quantval, table->quantval + DCTSIZE2);
    }
    // Must be set between reading the header and starting decompression; libjpeg then converts to
    // the three channels per pixel that the row buffer is sized for.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    decoded.width = static_cast<int>(info.output_width);
    decoded.height = static_cast<int>(info.output_height);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(decoded.width) * 3);
    // jpeg_read_scanlines advances output_scanline, which ends the loop. The one row buffer is
    // reused, so its pixels are copied out before the next read.
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        for (int x = 0; x < decoded.width; ++x) {
            decoded.pixels.push_back({row[3 * x], row[3 * x + 1], row[3 * x + 2]});
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(in);
    return decoded;
}

Decoded DecodeWithLibpng(const std::filesystem::path& file) {
    Decoded decoded;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return decoded;
    // At this point format describes the file itself; the next assignment replaces it with the
    // format wanted for the output, so the palette flag has to be taken first.
    decoded.palette = (image.format & PNG_FORMAT_FLAG_COLORMAP) != 0;
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, which lets the loop below step through the
    // buffer three bytes at a time.
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return decoded;
    decoded.width = static_cast<int>(image.width);
    decoded.height = static_cast<int>(image.height);
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
        decoded.pixels.push_back({rgb[i], rgb[i + 1], rgb[i + 2]});
    }
    return decoded;
}

// The picture sets the bounds of the walk, so decoded must have the same dimensions: At computes
// its index from decoded's width and checks no range.
Differences Compare(const Picture& picture, const Decoded& decoded) {
    Differences d;
    long long sum = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const COLORREF c = picture.ReadPixel(x, y);
            const Rgb p = decoded.At(x, y);
            for (int channel : {std::abs(RedOf(c) - p.red), std::abs(GreenOf(c) - p.green),
                                std::abs(BlueOf(c) - p.blue)}) {
                d.largest = std::max(d.largest, channel);
                sum += channel;
            }
        }
    }
    // Three channels per pixel: in a 2 by 1 picture with a single channel off by 6, the mean is 6
    // / 6 = 1.0 while largest is 6.
    d.mean = double(sum) / (3.0 * picture.width() * picture.height());
    return d;
}

}  // namespace dorimo::qttest
