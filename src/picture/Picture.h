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
    friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

// The colour facts that belong to a surface's pixels: the palette, its count and the
// transparency.
struct PictureColours {
    std::array<PaletteEntry, 256> palette{};
    std::int32_t paletteCount = 0;
    bool hasTransparency = false;
    std::uint8_t transparentRed = 0;
    std::uint8_t transparentGreen = 0;
    std::uint8_t transparentBlue = 0;
    std::int32_t transparentIndex = 0;
    friend bool operator==(const PictureColours&, const PictureColours&) = default;
};

// The bytes of one surface. They come zeroed from the system, so even a huge surface costs no
// time until it is drawn on; from a megabyte on they are pages of their own, on huge pages where
// the system has them, and are given back to be taken again by a surface that will be
// overwritten whole.
class SurfaceBytes {
  public:
    // Zero bytes, or any: the pages of a surface given back lately as they were.
    enum class Contents { Zero, AnyBytes };
    SurfaceBytes() = default;
    // Empty when the system has no memory to give.
    static SurfaceBytes Allocate(std::int32_t size, Contents contents);
    std::uint8_t* get() const { return bytes_.get(); }
    explicit operator bool() const { return bytes_ != nullptr; }
    void reset() { bytes_.reset(); }

  private:
    // `mapped` is 0 for the small ones, which come from calloc.
    struct Free {
        std::size_t mapped;  // value-initialised to 0 by the empty pointer
        void operator()(std::uint8_t* bytes) const;
    };
    std::unique_ptr<std::uint8_t, Free> bytes_;
};

// A surface held apart from any picture, with its size and the colours of its pixels: what an
// undo step keeps of a whole picture, and where a command that changes the size makes the new
// pixels before the picture takes them.
class StoredSurface {
  public:
    StoredSurface() = default;
    // Zeroed pixels of the size; Empty() when the size is not one a picture can have or no
    // memory is left.
    StoredSurface(std::int32_t width, std::int32_t height);
    bool Empty() const { return !bytes_; }
    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }
    std::size_t Bytes() const;
    PixelBuffer View() const;

    PictureColours colours;

  private:
    friend class Picture;
    SurfaceBytes bytes_;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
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

// The information line a reader notes for the browser's preview, which draws it over the picture
// as it shows it: the size, the file's size and for a GIF its comment on a second line. Empty:
// no line.
struct InfoLine {
    std::u16string text;
    bool gif = false;         // a GIF's strip is darkened twice, as deep as its lines
    bool secondLine = false;  // the GIF has a comment to show
    friend bool operator==(const InfoLine&, const InfoLine&) = default;
};

// The file format a picture came from.
// The handheld's kinds, and the desktop's PNG after them.
enum class PictureKind : std::int32_t { None = 0, Gif = 1, Jpeg = 2, Bmp = 5, Png = 7 };

// The one in-memory form of a picture: a 24-bit bottom-up surface, the palette, transparency and
// animation facts that came with the file, and a same-size undo surface while it is edited. The
// undo surface holds the picture as the undo history last recorded it, so that a change can be
// recorded after it was made: the history copies what the change touched from there.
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
    InfoLine info;  // set by a reader asked for it; every load and message picture clears it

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
    // Copies the pixels, with the palette, its count and the transparency, to the undo surface,
    // so that what is undone brings back pixels and palette that belong together; the second
    // form copies only the pixels of `area` (and the colours).
    void SnapshotForUndo();
    void SnapshotForUndo(const Rect& area);
    // Moves the undo surface, its size and its colours into `into`, and makes a new undo surface
    // that copies the picture as it is now: after a change to the whole picture, what it was.
    // False, changing nothing, when no memory is left for the new one.
    bool TakeUndoSurface(StoredSurface& into);
    // Puts `other` in the place of the surface, with its size and colours, and leaves the surface
    // and colours that were there in `other`; the undo surface becomes a copy of the new one.
    // False, changing nothing, when `other` is empty or no undo surface of its size can be made.
    // Fetch bits() and Surface() afresh after it: nothing may keep a pointer into the surface
    // across it.
    bool ExchangeSurface(StoredSurface& other);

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
    void SetLoaded(bool isLoaded) { loaded_ = isLoaded && bits_; }
    bool IsLoaded() const { return loaded_; }

    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }
    std::int32_t stride() const { return stride_; }
    std::int32_t imageSize() const { return imageSize_; }
    // The 40-byte header that describes both surfaces at the present size.
    BitmapInfoHeader Header() const;

    bool HasSurface() const { return static_cast<bool>(bits_); }
    bool HasUndoSurface() const { return static_cast<bool>(undoBits_); }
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

    // The colour facts of the surface, and of the undo surface.
    PictureColours Colours() const;
    void SetColours(const PictureColours& colours);
    const PictureColours& UndoColours() const { return undoColours_; }

  private:
    bool MakeSurface(std::int32_t newWidth, std::int32_t newHeight,
                     SurfaceBytes::Contents contents);
    bool KeepsSurfaceOf(std::int32_t newWidth, std::int32_t newHeight);
    void SetGeometry(std::int32_t newWidth, std::int32_t newHeight);

    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::int32_t stride_ = 0;
    std::int32_t imageSize_ = 0;
    bool loaded_ = false;
    SurfaceBytes bits_;
    SurfaceBytes undoBits_;
    PictureColours undoColours_;  // the colours that belong to the undo surface's pixels
};

}  // namespace dorimo
