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
    if (mapped != 0) {
        GivePagesBack(bits, mapped);
    } else {
        std::free(bits);
    }
}

Picture::Bits Picture::AllocateBits(std::int32_t size, Contents contents) {
    constexpr std::size_t kOwnPages = std::size_t{1} << 20;
    const auto bytes = static_cast<std::size_t>(size);
    if (bytes < kOwnPages)
        return Bits(static_cast<std::uint8_t*>(std::calloc(bytes, 1)), FreeBits{});
    std::size_t mapped = 0;
    std::uint8_t* bits =
        contents == Contents::Zero ? MapPages(bytes, mapped) : TakePages(bytes, mapped);
    return Bits(bits, FreeBits{bits ? mapped : 0});
}

void Picture::SetGeometry(std::int32_t newWidth, std::int32_t newHeight) {
    width_ = newWidth;
    height_ = newHeight;
    stride_ = newWidth > 0 ? StrideFor(newWidth) : 0;
    imageSize_ = stride_ * newHeight;
}

BitmapInfoHeader Picture::Header() const {
    BitmapInfoHeader header;
    header.width = width_;
    header.height = height_;
    header.sizeImage = static_cast<std::uint32_t>(imageSize_);
    return header;
}

// A surface of the size is kept as it is; the rest of the picture is reset as for a new one.
bool Picture::KeepsSurfaceOf(std::int32_t newWidth, std::int32_t newHeight) {
    if (!bits_ || newWidth != width_ || newHeight != height_) return false;
    kind = PictureKind::None;
    decrypted = false;
    loaded_ = false;
    ReleaseUndoSurface();
    paletteCount = 0;
    hasTransparency = false;
    return true;
}

bool Picture::CreateSurface(std::int32_t newWidth, std::int32_t newHeight) {
    if (KeepsSurfaceOf(newWidth, newHeight)) {
        std::memset(bits_.get(), 0, static_cast<std::size_t>(imageSize_));
        return true;
    }
    return MakeSurface(newWidth, newHeight, Contents::Zero);
}

bool Picture::MakeSurface(std::int32_t newWidth, std::int32_t newHeight, Contents contents) {
    ReleaseSurface();
    ReleaseUndoSurface();
    paletteCount = 0;
    hasTransparency = false;
    SetGeometry(0, 0);
    constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max();
    if (newWidth <= 0 || newHeight <= 0 || std::int64_t{newWidth} * 3 + 3 > kLimit) return false;
    const std::int64_t size = std::int64_t{StrideFor(newWidth)} * newHeight;
    if (size > kLimit) return false;
    bits_ = AllocateBits(static_cast<std::int32_t>(size), contents);
    if (!bits_) return false;
    SetGeometry(newWidth, newHeight);
    return true;
}

bool Picture::CreateSurfaceToOverwrite(std::int32_t newWidth, std::int32_t newHeight) {
    if (!KeepsSurfaceOf(newWidth, newHeight) &&
        !MakeSurface(newWidth, newHeight, Contents::AnyBytes)) {
        return false;
    }
    const std::size_t used = std::size_t(width_) * 3;
    const std::size_t padding = std::size_t(stride_) - used;
    if (padding == 0) return true;
    for (std::int32_t row = 0; row < height_; ++row) {
        std::memset(bits_.get() + std::size_t(row) * std::size_t(stride_) + used, 0, padding);
    }
    return true;
}

void Picture::ReleaseSurface() {
    bits_.reset();
    kind = PictureKind::None;
    decrypted = false;
    loaded_ = false;
}

void Picture::BeginLoad() {
    loaded_ = false;
    currentFrame = 0;
    frameCount = 0;
    frameDelayMs = 0;
}

void Picture::BeginLoad(std::u16string_view filePath) {
    BeginLoad();
    path = filePath;
}

void Picture::FinishLoad(PictureKind fileKind, bool fromDecrypted) {
    kind = fileKind;
    decrypted = fromDecrypted;
    if (fileKind != PictureKind::Gif) frameCount = 1;
    loaded_ = bits_ != nullptr;
}

bool Picture::CreateMessagePicture(std::u16string_view text) {
    loaded_ = false;
    currentFrame = 0;
    frameCount = 1;
    if (!CreateSurface(kMessageWidth, kMessageHeight)) return false;
    std::memset(bits(), 255, static_cast<std::size_t>(imageSize_));
    const FontSpec font{};
    DrawText(Surface(), Rect{0, 0, width_, height_}, text, font, 0x333333,
             kTextCentre | kTextVCentre | kTextSingleLine);
    loaded_ = true;
    return true;
}

bool Picture::CreateUndoSurface() {
    ReleaseUndoSurface();
    if (!loaded_ || !bits_) return false;
    undoBits_ = AllocateBits(imageSize_, Contents::Zero);
    undoColours_ = CurrentColours();
    return undoBits_ != nullptr;
}

void Picture::ReleaseUndoSurface() {
    undoBits_.reset();
}

void Picture::SnapshotForUndo() {
    if (!bits_ || !undoBits_) return;
    std::memcpy(undoBits_.get(), bits_.get(), static_cast<std::size_t>(imageSize_));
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
    std::swap(bits_, undoBits_);
    SwapColours(undoColours_);
}

PixelBuffer Picture::Surface() const {
    if (!bits_) return {};
    return PixelBuffer{bits_.get(), width_, height_, imageSize_};
}

PixelBuffer Picture::UndoSurface() const {
    if (!undoBits_) return {};
    return PixelBuffer{undoBits_.get(), width_, height_, imageSize_};
}

COLORREF Picture::ReadPixel(std::int32_t x, std::int32_t y) const {
    return dorimo::ReadPixel(Surface(), x, y);
}

void Picture::WritePixel(std::int32_t x, std::int32_t y, COLORREF colour) {
    dorimo::WritePixel(Surface(), x, y, colour);
}

bool Picture::IsEditable() const {
    return loaded_ && bits_ && frameCount < 2 && kind != PictureKind::None && !decrypted;
}

COLORREF Picture::PaletteColour(int index) const {
    if (index < 0 || index >= static_cast<int>(palette.size())) return 0;
    const PaletteEntry& entry = palette[static_cast<std::size_t>(index)];
    return MakeColour(entry.red, entry.green, entry.blue);
}

}  // namespace dorimo
