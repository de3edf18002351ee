#include <algorithm>
#include <optional>
#include <vector>

#include "imagefiles/FileBytes.h"
#include "imagefiles/FileNameRules.h"
#include "imagefiles/InfoOverlay.h"
#include "imagefiles/PictureLimits.h"
#include "imagefiles/jpeg/JpegCodec.h"
#include "imagefiles/jpeg/JpegFile.h"
#include "imagefiles/jpeg/JpegRows.h"
#include "imagefiles/jpeg/JpegStreams.h"
#include "picture/RectMath.h"
#include "platform/Files.h"

namespace dorimo {
namespace {

// A damaged progressive file can announce scan after scan, each a pass over every coefficient.
constexpr int kMaxProgressiveScans = 500;

// The library calls this repeatedly while it works through the file. Scan 500 still passes; scan
// 501 raises the fatal error, and the surrounding JpegProtected returns false.
void LimitScans(j_common_ptr common) {
    const auto* info = reinterpret_cast<j_decompress_ptr>(common);
    if (info->input_scan_number > kMaxProgressiveScans) {
        ERREXIT1(common, kJpegTooManyScans, kMaxProgressiveScans);
    }
}

bool IsCmyk(J_COLOR_SPACE space) {
    return space == JCS_CMYK || space == JCS_YCCK;
}

// The library turns greyscale and colour files into blue, green, red itself; four-channel files
// come out as CMYK and are converted by ConvertCmykRow.
void ChooseOutput(jpeg_decompress_struct& info) {
    // Checked straight after the header, before starting the decoder allocates memory for the
    // size. ERREXIT2 does not return.
    if (!PictureSizeAcceptable(info.image_width, info.image_height)) {
        ERREXIT2(&info, kJpegPictureTooLarge, info.image_width, info.image_height);
    }
    // Must be set between reading the header, which stores a default here, and starting. The
    // library itself turns YCCK into CMYK.
    info.out_color_space = IsCmyk(info.jpeg_color_space) ? JCS_CMYK : JCS_EXT_BGR;
}

// Files with an Adobe marker (Photoshop, ImageMagick) store CMYK inverted: 255 means no ink.
void ConvertCmykRow(const JSAMPLE* cmyk, std::uint8_t* bgr, JDIMENSION width, bool inverted) {
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
        // Both `k` and `ink` end up as the light let through, 255 for no ink, whichever way the
        // file stores them.
        const unsigned k = inverted ? cmyk[3] : 255u - cmyk[3];
        for (int c = 0; c < 3; ++c) {
            // Index 2 - c pairs blue with yellow, green with magenta and red with cyan.
            const unsigned ink = inverted ? cmyk[2 - c] : 255u - cmyk[2 - c];
            // Adding 127 rounds to the nearest value: 200 and 127 give 25400, then 25527 / 255 =
            // 100, where plain division would give 99.
            bgr[c] = static_cast<std::uint8_t>((ink * k + 127) / 255);
        }
    }
}

// The library advances output_scanline and may deliver fewer rows than asked for, so each turn
// resumes where the last one stopped. A null `cmykRow` means the rows can go straight into the
// surface.
void ReadRows(jpeg_decompress_struct& info, JSAMPROW* rows, JSAMPLE* cmykRow) {
    while (info.output_scanline < info.output_height) {
        JSAMPROW* target = rows + info.output_scanline;
        if (cmykRow == nullptr) {
            jpeg_read_scanlines(&info, target, info.output_height - info.output_scanline);
            continue;
        }
        // Fixed before the read, which moves output_scanline on.
        std::uint8_t* const row = *target;
        jpeg_read_scanlines(&info, &cmykRow, 1);
        ConvertCmykRow(cmykRow, row, info.output_width, info.saw_Adobe_marker);
    }
}

enum class Wanted { Pixels, Size };

// The DCT scale M / 8 for a preview of a `picture`-sized file: the smallest of 1/8, 1/4 and 1/2
// whose result the preview still scales down and is no smaller than where it shows it; else the
// whole, so a 4000 × 3000 photo is never decoded whole for a pane a few hundred pixels across.
unsigned PreviewScaleEighths(Extent picture, const PreviewFit& fit) {
    const Rect place = fit.PlaceOf(picture);
    for (const std::int64_t eighths : {1, 2, 4}) {
        const Extent scaled{static_cast<std::int32_t>((picture.w * eighths + 7) / 8),
                            static_cast<std::int32_t>((picture.h * eighths + 7) / 8)};
        if (scaled.w >= place.w && scaled.h >= place.h &&
            fit.PlaceOf(scaled) != Rect{0, 0, scaled.w, scaled.h}) {
            return static_cast<unsigned>(eighths);
        }
    }
    return 8;
}

// Header and start of decompression; `attach` gives the codec its data source. For the size
// alone, a file of several scans (progressive ones) stops after its header: starting would read
// and decode every scan into coefficients for the whole picture. The output size is there
// without starting.
template <class Attach>
bool StartDecoding(JpegDecompressor& codec, jpeg_progress_mgr& progress, Attach&& attach,
                   Wanted wanted = Wanted::Pixels,
                   const std::optional<PreviewFit>& preview = std::nullopt) {
    jpeg_decompress_struct& info = codec.info;
    progress.progress_monitor = LimitScans;
    return JpegProtected(codec.errors, [&] {
        jpeg_create_decompress(&info);
        attach(info);
        jpeg_read_header(&info, TRUE);
        ChooseOutput(info);
        if (preview) {
            info.scale_num = PreviewScaleEighths(
                {std::int32_t(info.image_width), std::int32_t(info.image_height)}, *preview);
            info.scale_denom = 8;
        }
        if (wanted == Wanted::Size && jpeg_has_multiple_scans(&info)) {
            jpeg_calc_output_dimensions(&info);
            return;
        }
        info.progress = &progress;
        jpeg_start_decompress(&info);
    });
}

// Decodes into the picture; `fileExtent`, when given, gets the size the file holds, which a
// preview's decode at a smaller scale does not show.
template <class Attach>
PictureResult DecodeWith(Picture& picture, Attach&& attach,
                         const std::optional<PreviewFit>& preview = std::nullopt,
                         Extent* fileExtent = nullptr) {
    JpegDecompressor codec;
    jpeg_progress_mgr progress{};
    if (!StartDecoding(codec, progress, attach, Wanted::Pixels, preview)) {
        return JpegOutcome(codec.errors, false);
    }
    jpeg_decompress_struct& info = codec.info;
    if (fileExtent) *fileExtent = {std::int32_t(info.image_width), std::int32_t(info.image_height)};
    if (!picture.CreateSurfaceToOverwrite(std::int32_t(info.output_width),
                                          std::int32_t(info.output_height)) ||
        !picture.HasSurface()) {
        return PictureResult(PictureFault::NoMemory)
            .WithLibraryMessages(std::move(codec.errors.messages));
    }
    std::vector<JSAMPLE> cmykRow(info.out_color_space == JCS_CMYK ? info.output_width * 4 : 0);
    JSAMPLE* scratch = cmykRow.empty() ? nullptr : cmykRow.data();
    std::vector<JSAMPROW> rows = SurfaceRows(picture);
    const bool done = JpegProtected(codec.errors, [&] {
        ReadRows(info, rows.data(), scratch);
        jpeg_finish_decompress(&info);
    });
    return JpegOutcome(codec.errors, done);
}

auto FileAttacher(JpegFileSource& source) {
    return [&source](jpeg_decompress_struct& info) { source.AttachTo(info); };
}

}  // namespace

PictureResult DecodeJpeg(Picture& picture, std::span<const std::uint8_t> file) {
    return DecodeWith(picture, [file](jpeg_decompress_struct& info) {
        jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
    });
}

PictureResult ReadJpegFile(Picture& picture, std::u16string_view path, bool drawInfo,
                           const std::optional<PreviewFit>& preview) {
    FaultOr<File> file = OpenPictureFileForReading(path);
    if (!file) return file.fault();
    picture.BeginLoad(path);
    const std::int64_t fileSize = std::max<std::int64_t>(file->Size(), 0);
    JpegFileSource source(*file);
    Extent extent;
    PictureResult decoded = DecodeWith(picture, FileAttacher(source), preview, &extent);
    file->Close();
    if (!decoded) return decoded;
    picture.FinishLoad(PictureKind::Jpeg, NameTailContains(path, u".DEJ"));
    if (drawInfo) {
        picture.info = MakeInfoLine(extent.w, extent.h, picture.decrypted, std::uint64_t(fileSize),
                                    std::nullopt);
    }
    return decoded;
}

PictureResult ReadJpegSize(std::u16string_view path, JpegSize& size) {
    FaultOr<File> file = OpenPictureFileForReading(path);
    if (!file) return file.fault();
    JpegFileSource source(*file);
    JpegDecompressor codec;
    jpeg_progress_mgr progress{};
    const bool started = StartDecoding(codec, progress, FileAttacher(source), Wanted::Size);
    if (started)
        size = {std::int32_t(codec.info.output_width), std::int32_t(codec.info.output_height)};
    return JpegOutcome(codec.errors, started);
}

}  // namespace dorimo
