/*
 * Builds a small JPEG in memory whose scan script splits the picture into as many scans as the
 * loop below can make, then returns the bytes.
 */
#include "imagefiles/jpeg/ManyScanJpeg.h"

// clang-format off
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
// clang-format on

namespace dorimo {

std::vector<std::uint8_t> ManyScanGreyJpeg() {
    std::vector<jpeg_scan_info> scans;
    scans.push_back({1, {0}, 0, 0, 0, 0});
    for (int k = 1; k < 64; ++k) {
        // The first scan of coefficient k sends it without its lowest 10 bits; the ten scans after
        // it add bits 9 down to 0, which makes 11.
        scans.push_back({1, {0}, k, k, 0, 10});
        for (int al = 9; al >= 0; --al) scans.push_back({1, {0}, k, k, al + 1, al});
    }
    jpeg_compress_struct info{};
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = 16;
    info.image_height = 16;
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    // This must follow jpeg_set_defaults, which clears the scan script.
    info.scan_info = scans.data();
    info.num_scans = static_cast<int>(scans.size());
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(16);
    for (int y = 0; y < 16; ++y) {
        // The largest value is 15 * 16 + 15 = 255, so it fits a sample.
        for (int x = 0; x < 16; ++x) row[x] = JSAMPLE(x * 16 + y);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The buffer and size are final only after jpeg_finish_compress.
    std::vector<std::uint8_t> file(buffer, buffer + size);
    std::free(buffer);
    return file;
}

}  // namespace dorimo
