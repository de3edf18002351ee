/*
 * Wraps the bytes in a pixel-buffer view without copying them and turns that into an icon; too few
 * bytes give an empty one.
 */
#include "qt/host/IconImage.h"

#include <QPixmap>

#include "qt/host/QtHost.h"

namespace dorimo {

QIcon IconFromBitmap(std::int32_t width, std::int32_t height, std::span<const std::uint8_t> bits) {
    // ToQImage only reads the buffer.
    const PixelBuffer view{const_cast<std::uint8_t*>(bits.data()), width, height,
                           static_cast<std::int32_t>(bits.size())};
    return QIcon(QPixmap::fromImage(ToQImage(view)));
}

}  // namespace dorimo
