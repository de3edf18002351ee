/*
 * Owns the pixel memory of a picture and of its undo copy, and keeps the size fields and the
 * bitmap header in step with it. A surface has to be created before anything can be drawn. Once
 * loaded is set, CreateUndoSurface adds a second surface, SnapshotForUndo copies pixels and
 * colours into it, and SwapWithUndo exchanges the two. Both surfaces share one width, height and
 * stride, so creating a surface drops the undo one.
 */
#include "picture/Picture.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

#include "picture/PageMemory.h"
#include "picture/Raster.h"
#include "platform/TextDraw.h"

namespace dorimo {

void Picture::FreeBits::operator()(std::uint8_t* bits) const {
    // The size kept with the pointer tells which allocator it came from: munmap needs that length,
    // while calloc memory must go back through free.
    if (mapped != 0) {
        UnmapPages(bits, mapped);
    } else {
        std::free(bits);
    }
}

Picture::Bits Picture::AllocateBits(std::int32_t size) {
    constexpr std::size_t kOwnPages = std::size_t{1} << 20;
    const auto bytes = static_cast<std::size_t>(size);
    // The limit is 1048576 bytes: with a stride of 3000, 300 rows take 900000 bytes and come from
    // calloc, while 400 rows take 1200000 and get mapped pages.
    if (bytes < kOwnPages)
        return Bits(static_cast<std::uint8_t*>(std::calloc(bytes, 1)), FreeBits{});
    std::size_t mapped = 0;
    std::uint8_t* bits = MapPages(bytes, mapped);
    return Bits(bits, FreeBits{bits ? mapped : 0});
}

void Picture::SetGeometry(std::int32_t newWidth, std::int32_t newHeight, std::int32_t newStride,
                          std::int32_t newImageSize) {
    width = newWidth;
    height = newHeight;
    stride = newStride;
    imageSize = newImageSize;
    header = BitmapInfoHeader{};
    header.width = newWidth;
    header.height = newHeight;
    header.sizeImage = static_cast<std::uint32_t>(newImageSize);
}

// A surface of the size is kept as it is; the rest of the picture is reset as for a new one.
bool Picture::KeepsSurfaceOf(std::int32_t newWidth, std::int32_t newHeight) {
    // bits_ is tested first because ReleaseSurface leaves width and height standing, so an equal
    // size alone does not prove that a surface exists.
    if (!bits_ || newWidth != width || newHeight != height) return false;
    kind = PictureKind::None;
    decrypted = false;
    loaded = 0;
    ReleaseUndoSurface();
    paletteCount = 0;
    hasTransparency = 0;
    SetGeometry(width, height, stride, imageSize);
    return true;
}

bool Picture::CreateSurface(std::int32_t newWidth, std::int32_t newHeight) {
    if (KeepsSurfaceOf(newWidth, newHeight)) {
        std::memset(bits_.get(), 0, static_cast<std::size_t>(imageSize));
        return true;
    }
    // The old memory goes before the new is requested, so the two need not fit side by side. A
    // failure below leaves no surface and a geometry of zero.
    ReleaseSurface();
    ReleaseUndoSurface();
    paletteCount = 0;
    hasTransparency = 0;
    SetGeometry(0, 0, 0, 0);
    constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max();
    // This runs before StrideFor so that three bytes per pixel plus up to three of padding still
    // fit in 32 bits; the widest picture let through is 715827881 pixels.
    if (newWidth <= 0 || newHeight <= 0 || std::int64_t{newWidth} * 3 + 3 > kLimit) return false;
    const std::int64_t newStride = StrideFor(newWidth);
    const std::int64_t size = newStride * newHeight;
    if (size > kLimit) return false;
    bits_ = AllocateBits(static_cast<std::int32_t>(size));
    if (!bits_) return false;
    SetGeometry(newWidth, newHeight, static_cast<std::int32_t>(newStride),
                static_cast<std::int32_t>(size));
    return true;
}

bool Picture::CreateSurfaceToOverwrite(std::int32_t newWidth, std::int32_t newHeight) {
    if (!KeepsSurfaceOf(newWidth, newHeight)) return CreateSurface(newWidth, newHeight);
    // At a width of 5 and a stride of 16, 15 bytes of each row hold pixels and only the last one
    // is cleared.
    const std::size_t used = std::size_t(width) * 3;
    const std::size_t padding = std::size_t(stride) - used;
    if (padding == 0) return true;
    for (std::int32_t row = 0; row < height; ++row) {
        std::memset(bits_.get() + std::size_t(row) * std::size_t(stride) + used, 0, padding);
    }
    return true;
}

void Picture::ReleaseSurface() {
    bits_.reset();
    kind = PictureKind::None;
    decrypted = false;
    loaded = 0;
}

bool Picture::CreateMessagePicture(std::int32_t newWidth, std::int32_t newHeight,
                                   std::u16string_view text) {
    // Cleared first so that a failed creation leaves the picture marked as not loaded.
    // CreateSurface leaves kind at None, which keeps IsEditable false for a message picture.
    loaded = 0;
    currentFrame = 0;
    frameCount = 1;
    if (!CreateSurface(newWidth, newHeight)) return false;
    std::memset(bits(), 255, static_cast<std::size_t>(imageSize));
    const FontSpec font{u"ＭＳ Ｐゴシック", 12, 400, true};
    DrawText(Surface(), Rect{0, 0, width, height}, text, font, 0x333333,
             kTextCentre | kTextVCentre | kTextSingleLine);
    loaded = 1;
    return true;
}

bool Picture::CreateUndoSurface() {
    ReleaseUndoSurface();
    if (!loaded || !bits_) return false;
    SetGeometry(width, height, stride, imageSize);
    // The new surface holds zero bytes, not the picture: without a SnapshotForUndo before it,
    // SwapWithUndo would bring up a black image.
    undoBits_ = AllocateBits(imageSize);
    undoColours_ = CurrentColours();
    undoPresent = undoBits_ ? 1 : 0;
    return undoPresent != 0;
}

void Picture::ReleaseUndoSurface() {
    undoBits_.reset();
    undoPresent = 0;
}

void Picture::SnapshotForUndo() {
    if (!bits_ || !undoBits_) return;
    std::memcpy(undoBits_.get(), bits_.get(), static_cast<std::size_t>(imageSize));
    undoColours_ = CurrentColours();
}

Picture::Colours Picture::CurrentColours() const {
    return {palette,          paletteCount,    hasTransparency, transparentRed,
            transparentGreen, transparentBlue, transparentIndex};
}

void Picture::SwapColours(Colours& other) {
    std::swap(palette, other.palette);
    std::swap(paletteCount, other.paletteCount);
    std::swap(hasTransparency, other.hasTransparency);
    std::swap(transparentRed, other.transparentRed);
    std::swap(transparentGreen, other.transparentGreen);
    std::swap(transparentBlue, other.transparentBlue);
    std::swap(transparentIndex, other.transparentIndex);
}

void Picture::SwapWithUndo() {
    // Both surfaces have the same size and nobody keeps a pointer to either, so exchanging the
    // owners is the whole undo.
    if (!bits_ || !undoBits_) return;
    // Each pointer takes its FreeBits along, so both blocks are still released the right way. A
    // second call restores the state before the first, which makes this redo as well.
    std::swap(bits_, undoBits_);
    SwapColours(undoColours_);
}

PixelBuffer Picture::Surface() const {
    if (!bits_) return {};
    return PixelBuffer{bits_.get(), width, height, imageSize};
}

PixelBuffer Picture::UndoSurface() const {
    if (!undoBits_) return {};
    return PixelBuffer{undoBits_.get(), width, height, imageSize};
}

COLORREF Picture::ReadPixel(std::int32_t x, std::int32_t y) const {
    return dorimo::ReadPixel(Surface(), x, y);
}

void Picture::WritePixel(std::int32_t x, std::int32_t y, COLORREF colour) {
    dorimo::WritePixel(Surface(), x, y, colour);
}

bool Picture::IsEditable() const {
    return loaded != 0 && bits_ && frameCount < 2 && kind != PictureKind::None && !decrypted;
}

COLORREF Picture::PaletteColour(int index) const {
    if (index < 0 || index >= static_cast<int>(palette.size())) return 0;
    const PaletteEntry& entry = palette[static_cast<std::size_t>(index)];
    return MakeColour(entry.red, entry.green, entry.blue);
}

}  // namespace dorimo
