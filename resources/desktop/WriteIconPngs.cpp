// Writes the programs' icons as the PNG files the desktop's icon theme installs, from the same
// pixels the windows show:
//   icon_png_writer DORIMO.png NIBWELL.png CARROW.png
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

#include "carrow/CarrowArtwork.h"
#include "icons/ProgramIcons.h"

namespace {

// The suite's bitmaps are bottom-up blue-green-red rows padded to 4 bytes.
QImage FromBitmap(const dorimo::icons::Bitmap& bitmap) {
    const int stride = (bitmap.width * 3 + 3) & ~3;
    return QImage(bitmap.bits.data(), bitmap.width, bitmap.height, stride, QImage::Format_BGR888)
        .mirrored(false, true);
}

QImage FromArtwork(const carrow::artwork::Image& image) {
    const auto format = image.bytesPerPixel == 4 ? QImage::Format_RGBA8888 : QImage::Format_RGB888;
    return QImage(image.pixels, image.width, image.height, image.width * image.bytesPerPixel,
                  format)
        .copy();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: icon_png_writer DORIMO.png NIBWELL.png CARROW.png\n");
        return 2;
    }
    const bool written = FromBitmap(dorimo::icons::DorimoIcon()).save(argv[1], "PNG") &&
                         FromBitmap(dorimo::icons::NibwellIcon()).save(argv[2], "PNG") &&
                         FromArtwork(carrow::artwork::Icon()).save(argv[3], "PNG");
    return written ? 0 : 1;
}
