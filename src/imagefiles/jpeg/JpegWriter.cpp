/*
 * Encodes a picture as a JPEG wholly in memory and only then puts it in place of the file.
 * EncodeTo drives the compressor and its destination appends the output to a vector, which
 * EncodeJpeg cuts back on failure; WriteJpegFile passes the finished bytes to ReplaceFileContents,
 * so a failed encoding never reaches the disk.
 */
#include <vector>

#include "imagefiles/jpeg/JpegCodec.h"
#include "imagefiles/jpeg/JpegFile.h"
#include "imagefiles/jpeg/JpegRows.h"
#include "imagefiles/jpeg/JpegStreams.h"
#include "platform/ReplaceFile.h"

namespace dorimo {
namespace {

// The library reads the rows only; the whole list lets it take as many per call as it can use.
void WriteRows(jpeg_compress_struct& info, JSAMPROW* rows) {
    while (info.next_scanline < info.image_height) {
        // A call may take fewer rows than offered; the library advances next_scanline by those it
        // took, and the loop resumes there.
        jpeg_write_scanlines(&info, rows + info.next_scanline,
                             info.image_height - info.next_scanline);
    }
}

PictureResult EncodeTo(const Picture& picture, int level, JpegMemoryDestination& destination) {
    JpegCompressor codec;
    jpeg_compress_struct& info = codec.info;
    // Built outside the protected step, because a longjmp out of it would skip the vector's
    // destructor.
    std::vector<JSAMPROW> rows = SurfaceRows(picture);
    const bool done = JpegProtected(codec.errors, [&] {
        jpeg_create_compress(&info);
        info.image_width = JDIMENSION(picture.width());
        info.image_height = JDIMENSION(picture.height());
        info.input_components = 3;
        info.in_color_space = JCS_EXT_BGR;
        // The defaults depend on the input colour space set above and reset quality and DCT
        // method, so those two are chosen afterwards.
        jpeg_set_defaults(&info);
        destination.AttachTo(info);
        jpeg_set_quality(&info, level * 10, TRUE);
        info.dct_method = JDCT_ISLOW;
        jpeg_start_compress(&info, TRUE);
        WriteRows(info, rows.data());
        jpeg_finish_compress(&info);
    });
    return JpegOutcome(codec.errors, done);
}

}  // namespace

PictureResult EncodeJpeg(const Picture& picture, int level, std::vector<std::uint8_t>& out) {
    if (!picture.HasSurface()) return PictureFault::NoSurface;
    const std::size_t before = out.size();
    JpegMemoryDestination destination(out);
    PictureResult encoded = EncodeTo(picture, level, destination);
    // Full pieces may already have been appended before the error; what `out` held on entry stays.
    if (!encoded) out.resize(before);
    return encoded;
}

PictureResult WriteJpegFile(const Picture& picture, std::u16string_view path, int level) {
    std::vector<std::uint8_t> file;
    PictureResult encoded = EncodeJpeg(picture, level, file);
    if (!encoded) return encoded;
    // Every way storing can fail gives the library's write-error text, as when the library wrote
    // the file itself.
    if (const std::error_code error = ReplaceFileContents(path, file, ReplaceOptions::KeepOld())) {
        return PictureResult(PictureFault::NotWritten, error)
            .WithLibraryMessages({JpegMessageText(JERR_FILE_WRITE)});
    }
    return encoded;
}

}  // namespace dorimo
