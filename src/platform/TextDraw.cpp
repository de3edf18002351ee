/*
 * Draws and measures text from cached glyphs. Both entry points take the font lock, find the sized
 * font and split the text by the same rules, so a measured size matches what is drawn. Drawing
 * then works out a clip rectangle once, walks the lines and characters with a pen position, and
 * blends each glyph's coverage into the three-byte pixels that lie inside the clip.
 */
#include "platform/TextDraw.h"

#include <algorithm>
#include <vector>

#include "platform/FontCache.h"

namespace dorimo {
namespace {

// Lines end at "\r\n", "\n" or a lone "\r".
std::vector<std::u16string_view> SplitLines(std::u16string_view text, unsigned format) {
    // The breaks stay in the text here, but ForEachCharacter skips them as control characters.
    if (format & kTextSingleLine) return {text};
    std::vector<std::u16string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    // The rest after the last break is always a line, even if empty: "a\n" gives "a" and "", and
    // empty text gives one empty line.
    lines.push_back(text.substr(start));
    return lines;
}

// Calls `visit(character)` for each character of a line, pairing surrogates; control
// characters are not drawn.
template <class Visit>
void ForEachCharacter(std::u16string_view line, Visit visit) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        char32_t c = line[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < line.size() && line[i + 1] >= 0xDC00 &&
            line[i + 1] <= 0xDFFF) {
            // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A surrogate
            // without its partner is passed on as it is.
            c = 0x10000 + ((c - 0xD800) << 10) + (line[++i] - 0xDC00);
        }
        if (c >= 0x20) visit(c);
    }
}

// Sums the pen advances, the same steps DrawText takes, and not the inked width.
std::int32_t LineWidth(fonts::SizedFont& font, std::u16string_view line) {
    std::int32_t width = 0;
    ForEachCharacter(line, [&](char32_t c) { width += font.GlyphFor(c).advance; });
    return width;
}

struct Clip {
    std::int32_t left, top, right, bottom;  // right and bottom exclusive
    bool IsEmpty() const { return left >= right || top >= bottom; }
};

// The part of `bounds` that lies inside the buffer's pixels (and inside its byte size).
Clip ClipFor(const PixelBuffer& target, const Rect& bounds) {
    if (target.bits == nullptr || target.width <= 0 || target.height <= 0) return {0, 0, 0, 0};
    const std::int64_t rowsHeld = target.byteSize / std::max(target.stride(), 1);
    // When the buffer holds fewer rows than its height, the missing ones are taken from the top:
    // with height 10 and bytes for 8 rows, drawing starts at row 2.
    const std::int64_t firstRow = target.height - std::min<std::int64_t>(rowsHeld, target.height);
    // Added in 64 bits, so a large position plus size cannot overflow. Negative sizes count as 0
    // and give an empty clip.
    const std::int64_t right = std::int64_t{bounds.x} + std::max(bounds.w, 0);
    const std::int64_t bottom = std::int64_t{bounds.y} + std::max(bounds.h, 0);
    return {static_cast<std::int32_t>(std::max<std::int64_t>(bounds.x, 0)),
            static_cast<std::int32_t>(std::max<std::int64_t>(bounds.y, firstRow)),
            static_cast<std::int32_t>(std::min<std::int64_t>(right, target.width)),
            static_cast<std::int32_t>(std::min<std::int64_t>(bottom, target.height))};
}

// Blends one glyph's coverage in `colour` with its origin at (x, baseline).
void BlendGlyph(const PixelBuffer& target, const Clip& clip, std::int64_t x, std::int64_t baseline,
                const fonts::Glyph& glyph, COLORREF colour) {
    const std::int64_t left = x + glyph.left;
    // `glyph.top` counts upwards from the baseline: with baseline 12 and top 9 the glyph's first
    // row is 3.
    const std::int64_t top = baseline - glyph.top;
    const std::int64_t fromX = std::max<std::int64_t>(left, clip.left);
    const std::int64_t toX = std::min<std::int64_t>(left + glyph.width, clip.right);
    const std::int64_t fromY = std::max<std::int64_t>(top, clip.top);
    const std::int64_t toY = std::min<std::int64_t>(top + glyph.rows, clip.bottom);
    if (fromX >= toX || fromY >= toY) return;
    const unsigned blue = BlueOf(colour), green = GreenOf(colour), red = RedOf(colour);
    for (std::int64_t y = fromY; y < toY; ++y) {
        // Coverage is one byte per pixel, rows packed without padding. Skips what the clip cut
        // off: a glyph starting at -2 with the clip at 0 begins at its third column.
        const std::uint8_t* coverage =
            glyph.coverage.data() + (y - top) * glyph.width + (fromX - left);
        std::uint8_t* pixel = target.bits + target.OffsetOf(static_cast<std::int32_t>(fromX),
                                                            static_cast<std::int32_t>(y));
        for (std::int64_t n = toX - fromX; n > 0; --n, ++coverage, pixel += 3) {
            const unsigned a = *coverage;
            if (a == 0) continue;
            const unsigned keep = 255 - a;
            // Adding 127 rounds to nearest: value 100 under colour 0 with coverage 1 gives 25400 /
            // 255 = 99.6 and stays 100, where plain division would give 99. Full coverage gives
            // exactly the colour.
            pixel[0] = static_cast<std::uint8_t>((pixel[0] * keep + blue * a + 127) / 255);
            pixel[1] = static_cast<std::uint8_t>((pixel[1] * keep + green * a + 127) / 255);
            pixel[2] = static_cast<std::uint8_t>((pixel[2] * keep + red * a + 127) / 255);
        }
    }
}

}  // namespace

bool DrawText(const PixelBuffer& target, const Rect& bounds, std::u16string_view text,
              const FontSpec& font, COLORREF colour, unsigned format) {
    // Held to the end, as the glyph references used below come out of the shared font.
    std::lock_guard lock(fonts::Lock());
    fonts::SizedFont* sized = fonts::FontFor(font);
    if (sized == nullptr) return false;
    const Clip clip = ClipFor(target, bounds);
    // Nothing visible still counts as success; false is kept for a missing font.
    if (clip.IsEmpty()) return true;
    const std::vector<std::u16string_view> lines = SplitLines(text, format);
    const std::int64_t blockHeight = std::int64_t{sized->cellHeight} * lines.size();
    std::int64_t lineTop = bounds.y;
    // Negative when the block is taller than the bounds: three lines of 12 in a height of 20 start
    // 8 pixels above, and the clip cuts both ends alike.
    if (format & kTextVCentre) lineTop += (bounds.h - blockHeight) / 2;
    for (std::u16string_view line : lines) {
        // Lines only go downwards, so the rest are out of sight too. Lines above the clip are
        // skipped below but still move lineTop on.
        if (lineTop >= clip.bottom) break;
        if (lineTop + sized->cellHeight > clip.top) {
            std::int64_t x = bounds.x;
            if (format & kTextCentre) x += (bounds.w - std::int64_t{LineWidth(*sized, line)}) / 2;
            const std::int64_t baseline = lineTop + sized->ascent;
            ForEachCharacter(line, [&](char32_t c) {
                const fonts::Glyph& glyph = sized->GlyphFor(c);
                BlendGlyph(target, clip, x, baseline, glyph, colour);
                // Advances even when the glyph was clipped away, so the following characters keep
                // their places.
                x += glyph.advance;
            });
        }
        lineTop += sized->cellHeight;
    }
    return true;
}

// Empty text has width 0 but the height of one line. Of the format flags only kTextSingleLine
// matters, as centring does not change the size.
std::optional<TextExtent> MeasureText(std::u16string_view text, const FontSpec& font,
                                      unsigned format) {
    std::lock_guard lock(fonts::Lock());
    fonts::SizedFont* sized = fonts::FontFor(font);
    if (sized == nullptr) return std::nullopt;
    TextExtent extent;
    const std::vector<std::u16string_view> lines = SplitLines(text, format);
    for (std::u16string_view line : lines) {
        extent.width = std::max(extent.width, LineWidth(*sized, line));
    }
    extent.height = sized->cellHeight * static_cast<std::int32_t>(lines.size());
    extent.ascent = sized->ascent;
    return extent;
}

}  // namespace dorimo
