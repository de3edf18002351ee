/*
 * Manages a picture's pixel memory, its geometry and the undo copy that must match it in size. A
 * load runs from BeginLoad through one of the surface creators to FinishLoad, which marks the
 * picture loaded only if a surface exists. Creating a surface drops the undo surface, so
 * CreateUndoSurface comes after loading, and SnapshotForUndo fills it. TakeUndoSurface and
 * ExchangeSurface trade whole surfaces with a StoredSurface by moving pointers, and get the memory
 * they need first, so that a failure changes nothing.
 */
#include "picture/Picture.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

#include "picture/PageMemory.h"
#include "picture/Raster.h"
#include "picture/RectMath.h"
#include "platform/TextDraw.h"

namespace dorimo {

void SurfaceBytes::Free::operator()(std::uint8_t* bytes) const {
    if (mapped != 0) {
        GivePagesBack(bytes, mapped);
    } else {
        std::free(bytes);
    }
}

SurfaceBytes SurfaceBytes::Allocate(std::int32_t size, Contents contents) {
    constexpr std::size_t kOwnPages = std::size_t{1} << 20;
    const auto count = static_cast<std::size_t>(size);
    SurfaceBytes result;
    if (count < kOwnPages) {
        // Small blocks come zeroed whatever `contents` asks for; AnyBytes only permits old bytes,
        // it does not promise them.
        result.bytes_ = {static_cast<std::uint8_t*>(std::calloc(count, 1)), Free{}};
    } else {
        std::size_t mapped = 0;
        std::uint8_t* bytes =
            contents == Contents::Zero ? MapPages(count, mapped) : TakePages(count, mapped);
        result.bytes_ = {bytes, Free{bytes ? mapped : 0}};
    }
    return result;
}

namespace {

// The bytes of a surface of the size, or nothing for a size of 0 or less or one whose bytes do
// not fit in a 32-bit image size.
std::optional<std::int32_t> ImageSizeFor(std::int32_t width, std::int32_t height) {
    constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max();
    // The width is tested in 64 bits before StrideFor sees it: 715,827,882 pixels need
    // 2,147,483,646 bytes, and 3 more for padding pass the 32-bit limit.
    if (width <= 0 || height <= 0 || std::int64_t{width} * 3 + 3 > kLimit) return std::nullopt;
    const std::int64_t size = std::int64_t{StrideFor(width)} * height;
    if (size > kLimit) return std::nullopt;
    return static_cast<std::int32_t>(size);
}

}  // namespace

StoredSurface::StoredSurface(std::int32_t width, std::int32_t height) {
    const std::optional<std::int32_t> size = ImageSizeFor(width, height);
    if (!size) return;
    bytes_ = SurfaceBytes::Allocate(*size, SurfaceBytes::Contents::Zero);
    if (!bytes_) return;
    // The size is noted only once the bytes exist, so a failed surface stays 0 × 0 as well as
    // empty.
    width_ = width;
    height_ = height;
}

std::size_t StoredSurface::Bytes() const {
    return bytes_ ? std::size_t(StrideFor(width_)) * std::size_t(height_) : 0;
}

PixelBuffer StoredSurface::View() const {
    if (!bytes_) return {};
    return PixelBuffer{bytes_.get(), width_, height_, StrideFor(width_) * height_};
}

void Picture::SetGeometry(std::int32_t newWidth, std::int32_t newHeight) {
    width_ = newWidth;
    height_ = newHeight;
    stride_ = newWidth > 0 ? StrideFor(newWidth) : 0;
    // The product fits in 32 bits because sizes other than 0 × 0 reach this point only after
    // ImageSizeFor has accepted them.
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
    // On a mismatch nothing has been touched yet, and MakeSurface does the resetting instead.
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
    return MakeSurface(newWidth, newHeight, SurfaceBytes::Contents::Zero);
}

bool Picture::MakeSurface(std::int32_t newWidth, std::int32_t newHeight,
                          SurfaceBytes::Contents contents) {
    // The old surface goes first, so its pages can serve the new one when any bytes will do, and
    // both need not fit in memory together. The price is that a failure leaves the picture without
    // a surface, at size 0 × 0.
    ReleaseSurface();
    ReleaseUndoSurface();
    paletteCount = 0;
    hasTransparency = false;
    SetGeometry(0, 0);
    const std::optional<std::int32_t> size = ImageSizeFor(newWidth, newHeight);
    if (!size) return false;
    bits_ = SurfaceBytes::Allocate(*size, contents);
    if (!bits_) return false;
    SetGeometry(newWidth, newHeight);
    return true;
}

bool Picture::CreateSurfaceToOverwrite(std::int32_t newWidth, std::int32_t newHeight) {
    if (!KeepsSurfaceOf(newWidth, newHeight) &&
        !MakeSurface(newWidth, newHeight, SurfaceBytes::Contents::AnyBytes)) {
        return false;
    }
    // A row of 5 pixels uses 15 bytes; with a stride of 16 the one byte left over is cleared in
    // every row, as neither a kept surface nor reused pages guarantee it to be zero.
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
    info = {};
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
    // A GIF keeps the count its reader made; setting it to 1 here would let an animation pass as
    // editable.
    if (fileKind != PictureKind::Gif) frameCount = 1;
    loaded_ = static_cast<bool>(bits_);
}

bool Picture::CreateMessagePicture(std::u16string_view text) {
    loaded_ = false;
    info = {};
    currentFrame = 0;
    frameCount = 1;
    // CreateSurface also sets the kind to None whether it keeps or replaces the surface, so
    // IsEditable refuses the notice even after it is marked loaded.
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
    // The new surface holds zero bytes, not a copy of the picture: SnapshotForUndo must run before
    // anything is restored from it. Only the colours are already current.
    undoBits_ = SurfaceBytes::Allocate(imageSize_, SurfaceBytes::Contents::Zero);
    undoColours_ = Colours();
    return static_cast<bool>(undoBits_);
}

void Picture::ReleaseUndoSurface() {
    undoBits_.reset();
}

void Picture::SnapshotForUndo() {
    if (!bits_ || !undoBits_) return;
    std::memcpy(undoBits_.get(), bits_.get(), static_cast<std::size_t>(imageSize_));
    undoColours_ = Colours();
}

void Picture::SnapshotForUndo(const Rect& area) {
    if (!bits_ || !undoBits_) return;
    // Clipping keeps the copy inside both surfaces, which share one size. An area wholly outside
    // copies no pixels but still refreshes the colours.
    const Rect part = IntersectionOf(area, {0, 0, width_, height_});
    if (!IsEmpty(part)) {
        BlitRop(UndoSurface(), part.x, part.y, part.w, part.h, Surface(), part.x, part.y, SRCCOPY);
    }
    undoColours_ = Colours();
}

bool Picture::TakeUndoSurface(StoredSurface& into) {
    if (!bits_ || !undoBits_) return false;
    // The replacement is allocated before the undo surface is moved away, so failure leaves both
    // in place. Its old contents do not matter, since SnapshotForUndo overwrites all of it.
    SurfaceBytes fresh = SurfaceBytes::Allocate(imageSize_, SurfaceBytes::Contents::AnyBytes);
    if (!fresh) return false;
    into.bytes_ = std::move(undoBits_);
    into.width_ = width_;
    into.height_ = height_;
    into.colours = undoColours_;
    undoBits_ = std::move(fresh);
    SnapshotForUndo();
    return true;
}

bool Picture::ExchangeSurface(StoredSurface& other) {
    if (!bits_ || other.Empty()) return false;
    const bool sameSize = other.width_ == width_ && other.height_ == height_;
    // The undo surface must keep the surface's size: a new one is made before anything changes.
    SurfaceBytes resizedUndo;
    if (undoBits_ && !sameSize) {
        resizedUndo = SurfaceBytes::Allocate(StrideFor(other.width_) * other.height_,
                                             SurfaceBytes::Contents::AnyBytes);
        if (!resizedUndo) return false;
    }
    // SetGeometry overwrites the picture's size, so the old one is saved for `other`, whose width
    // and height must describe the bytes it receives.
    const std::int32_t oldWidth = width_, oldHeight = height_;
    std::swap(bits_, other.bytes_);
    SetGeometry(other.width_, other.height_);
    other.width_ = oldWidth;
    other.height_ = oldHeight;
    const PictureColours oldColours = Colours();
    SetColours(other.colours);
    other.colours = oldColours;
    if (undoBits_) {
        // The resized surface must be in place before the snapshot, which copies imageSize_ bytes
        // by the new geometry. Going from 100 × 50 to 200 × 100, the old undo surface would be too
        // small for that copy.
        if (!sameSize) undoBits_ = std::move(resizedUndo);
        SnapshotForUndo();
    }
    return true;
}

PictureColours Picture::Colours() const {
    // The values are matched to the members of PictureColours by position, so the order here must
    // follow the declaration there.
    return {palette,          paletteCount,    hasTransparency, transparentRed,
            transparentGreen, transparentBlue, transparentIndex};
}

void Picture::SetColours(const PictureColours& colours) {
    palette = colours.palette;
    paletteCount = colours.paletteCount;
    hasTransparency = colours.hasTransparency;
    transparentRed = colours.transparentRed;
    transparentGreen = colours.transparentGreen;
    transparentBlue = colours.transparentBlue;
    transparentIndex = colours.transparentIndex;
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
    // The qualified name reaches the free function; unqualified, the lookup would stop at this
    // member.
    return dorimo::ReadPixel(Surface(), x, y);
}

void Picture::WritePixel(std::int32_t x, std::int32_t y, COLORREF colour) {
    dorimo::WritePixel(Surface(), x, y, colour);
}

bool Picture::IsEditable() const {
    // Kinds are not listed one by one: any but None passes, Png included. A frame count of 2 or
    // more marks an animation, which is refused.
    return loaded_ && bits_ && frameCount < 2 && kind != PictureKind::None && !decrypted;
}

COLORREF Picture::PaletteColour(int index) const {
    // The bound is the full array of 256 entries, not paletteCount, so an index past the count
    // gives whatever entry is stored there; outside the array the result is black.
    if (index < 0 || index >= static_cast<int>(palette.size())) return 0;
    const PaletteEntry& entry = palette[static_cast<std::size_t>(index)];
    return MakeColour(entry.red, entry.green, entry.blue);
}

}  // namespace dorimo
