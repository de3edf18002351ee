#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Files.h"
#include "platform/PixelBuffer.h"

namespace dorimo {

struct PaletteEntry {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

// The 40-byte bitmap header that describes both surfaces.
struct BitmapInfoHeader {
    std::uint32_t size = 40;
    std::int32_t width = 0;
    std::int32_t height = 0;  // positive: rows are stored bottom-up
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;
    std::uint32_t sizeImage = 0;
    std::int32_t xPelsPerMeter = 0;
    std::int32_t yPelsPerMeter = 0;
    std::uint32_t clrUsed = 0;
    std::uint32_t clrImportant = 0;
};

// The file format a picture came from.
enum class PictureKind : std::int32_t { None = 0, Gif = 1, Jpeg = 2, Bmp = 5 };

// The one in-memory form of a picture: a 24-bit bottom-up surface, the palette, transparency and
// animation facts that came with the file, and a same-size undo surface while it is edited.
class Picture {
  public:
    // What came with the file: free to set by the readers and the colour commands. The surface's
    // geometry and whether it holds a picture are the picture's own (below).
    std::array<PaletteEntry, 256> palette{};
    std::int32_t paletteCount = 0;  // 0: full colour
    bool hasTransparency = false;
    std::uint8_t transparentRed = 0;
    std::uint8_t transparentGreen = 0;
    std::uint8_t transparentBlue = 0;
    std::int32_t transparentIndex = 0;
    FileTimes fileTimes;
    PictureKind kind = PictureKind::None;
    bool decrypted = false;  // read from the plain copy of an encrypted picture
    std::int32_t currentFrame = 0;
    std::int32_t frameCount = 0;
    std::int32_t frameDelayMs = 0;
    std::u16string path;
    std::int32_t nextFramePos = 0;

    Picture() = default;
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // Fails, leaving no surface, for a size of 0 or less or one whose bytes do not fit in
    // imageSize or in memory. Releases the undo surface too, which must keep the same size. The
    // pixels are zero bytes (black): readers may rely on it. A surface that has the size already
    // is kept and cleared, which costs less than fresh memory.
    bool CreateSurface(std::int32_t newWidth, std::int32_t newHeight);
    // The same for readers that write every pixel: a surface kept keeps its pixels too, and a new
    // one may take the pages of a surface given back lately with their bytes as they were (only
    // the bytes that pad the rows are zero), so a picture read again, or after another of about
    // its size, costs no clearing and no page faults.
    bool CreateSurfaceToOverwrite(std::int32_t newWidth, std::int32_t newHeight);
    void ReleaseSurface();
    // A notice in place of a picture that cannot be shown: `text` centred in grey on a white
    // kMessageWidth × kMessageHeight surface, loaded as a picture of no kind.
    static constexpr std::int32_t kMessageWidth = 200;
    static constexpr std::int32_t kMessageHeight = 30;
    bool CreateMessagePicture(std::u16string_view text);
    bool CreateUndoSurface();
    void ReleaseUndoSurface();
    // Keeps the pixels with the palette, its count and the transparency, so that undoing a
    // colour command brings back pixels and palette that belong together.
    void SnapshotForUndo();
    // Exchanges the two surfaces' storage, not their bytes, and the colours kept with each: fetch
    // bits() and Surface() afresh after it; nothing may keep a pointer into either surface
    // across it.
    void SwapWithUndo();

    // A reader starts every file the same way: nothing on show, no frames counted yet, the path
    // of the file being read. Only FinishLoad makes the picture loaded again.
    void BeginLoad();
    void BeginLoad(std::u16string_view filePath);
    // Marks the read picture as coming from `fileKind` (a plain copy when `fromDecrypted`); a
    // GIF has counted its frames as it was read, the other kinds hold one. Loaded only when a
    // surface holds it.
    void FinishLoad(PictureKind fileKind, bool fromDecrypted);
    // For what draws a picture itself (a new picture, a frame of an animation): the picture is
    // loaded only while a surface exists.
    void SetLoaded(bool isLoaded) { loaded_ = isLoaded && bits_ != nullptr; }
    bool IsLoaded() const { return loaded_; }

    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }
    std::int32_t stride() const { return stride_; }
    std::int32_t imageSize() const { return imageSize_; }
    // The 40-byte header that describes both surfaces at the present size.
    BitmapInfoHeader Header() const;

    bool HasSurface() const { return bits_ != nullptr; }
    bool HasUndoSurface() const { return undoBits_ != nullptr; }
    std::uint8_t* bits() const { return bits_.get(); }
    std::uint8_t* undoBits() const { return undoBits_.get(); }
    // Views of the two surfaces for the raster routines; empty views when absent.
    PixelBuffer Surface() const;
    PixelBuffer UndoSurface() const;

    COLORREF ReadPixel(std::int32_t x, std::int32_t y) const;
    void WritePixel(std::int32_t x, std::int32_t y, COLORREF colour);

    // Drawing is allowed on a loaded still GIF, JPEG or BMP that is not a decrypted copy.
    bool IsEditable() const;
    COLORREF PaletteColour(int index) const;

  private:
    // Surfaces come zeroed from the system, so even a huge one costs no time until it is drawn
    // on; from a megabyte on they are pages of their own, on huge pages where the system has
    // them, and are given back to be taken again by a surface that will be overwritten whole.
    // `mapped` is 0 for the small ones, which come from calloc.
    struct FreeBits {
        std::size_t mapped;  // value-initialised to 0 by the empty pointer
        void operator()(std::uint8_t* bits) const;
    };
    using Bits = std::unique_ptr<std::uint8_t, FreeBits>;
    enum class Contents { Zero, AnyBytes };
    static Bits AllocateBits(std::int32_t size, Contents contents);
    bool MakeSurface(std::int32_t newWidth, std::int32_t newHeight, Contents contents);
    bool KeepsSurfaceOf(std::int32_t newWidth, std::int32_t newHeight);
    void SetGeometry(std::int32_t newWidth, std::int32_t newHeight);

    // The colour facts that belong to the undo surface's pixels.
    struct Colours {
        std::array<PaletteEntry, 256> palette{};
        std::int32_t paletteCount = 0;
        bool hasTransparency = false;
        std::uint8_t transparentRed = 0;
        std::uint8_t transparentGreen = 0;
        std::uint8_t transparentBlue = 0;
        std::int32_t transparentIndex = 0;
    };
    Colours CurrentColours() const;
    void SwapColours(Colours& other);

    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::int32_t stride_ = 0;
    std::int32_t imageSize_ = 0;
    bool loaded_ = false;
    Bits bits_;
    Bits undoBits_;
    Colours undoColours_;
};

}  // namespace dorimo
