#include "qt/carrow/CarrowLook.h"

#include <QImage>

#include "carrow/CarrowArtwork.h"
#include "platform/Language.h"

namespace {

// Asked for by name: fontconfig has no alias for the Windows faces and would answer a font
// without Japanese glyphs.
QFont GothicFont(const char* family, int pixelSize) {
    QFont font(family);
    font.setPixelSize(pixelSize);
    return font;
}

QImage ImageOf(const carrow::artwork::Image& image) {
    const auto format = image.bytesPerPixel == 4 ? QImage::Format_RGBA8888 : QImage::Format_RGB888;
    return QImage(image.pixels, image.width, image.height, image.width * image.bytesPerPixel,
                  format);
}

}  // namespace

QFont DialogFont() {
    return GothicFont("IPAPGothic", 12);
}

QFont TitleFont() {
    QFont font = GothicFont("IPAGothic", 14);
    font.setWeight(QFont::Bold);
    return font;
}

QPixmap BannerPixmap() {
    return QPixmap::fromImage(ImageOf(carrow::artwork::Banner(!dorimo::ShowsJapanese())));
}

QIcon ProgramIcon() {
    return QIcon(QPixmap::fromImage(ImageOf(carrow::artwork::Icon())));
}
