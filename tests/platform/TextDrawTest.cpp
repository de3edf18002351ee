/*
 * Draws text into small in-memory pictures and inspects the resulting pixels. Canvas owns a white
 * 24-bit buffer and reports which pixels changed, and InkOutside finds any that changed beyond a
 * permitted rectangle. Most checks allow a margin or compare two drawings, because exact glyph
 * shapes depend on the installed fonts. Colour, clipping, row padding and line height are checked
 * exactly.
 */
#include "platform/TextDraw.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <set>
#include <vector>

namespace dorimo {
namespace {

// Three different components, so a mix-up of the colour channels shows in the result.
constexpr COLORREF kInk = MakeColour(0x12, 0x56, 0xAB);

// A white 24-bit picture of an odd size, so rows carry padding.
struct Canvas {
    // At the default width a row holds 47 * 3 = 141 bytes of pixels, and whatever StrideFor adds
    // beyond that is padding.
    explicit Canvas(std::int32_t width = 47, std::int32_t height = 33)
        : bits(static_cast<std::size_t>(StrideFor(width)) * height, 0xFF) {
        // The buffer points into bits, so bits must not be resized afterwards, and a copied Canvas
        // would still draw into the original's storage.
        buffer = {bits.data(), width, height, static_cast<std::int32_t>(bits.size())};
    }
    COLORREF At(std::int32_t x, std::int32_t y) const {
        const std::uint8_t* p = bits.data() + buffer.OffsetOf(x, y);
        // Pixels are stored blue, green, red, hence the reversed indices.
        return MakeColour(p[2], p[1], p[0]);
    }
    bool IsWhite(std::int32_t x, std::int32_t y) const { return At(x, y) == 0xFFFFFF; }
    // The smallest rectangle holding every pixel that is no longer white.
    std::optional<Rect> Inked() const {
        // Starting values that any pixel replaces; right stays at -1 if there is no ink. Both
        // edges are inclusive, so columns 3 to 5 give a width of 5 - 3 + 1 = 3.
        std::int32_t left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
        for (std::int32_t y = 0; y < buffer.height; ++y) {
            for (std::int32_t x = 0; x < buffer.width; ++x) {
                if (IsWhite(x, y)) continue;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
        if (right < 0) return std::nullopt;
        return Rect{left, top, right - left + 1, bottom - top + 1};
    }
    bool PaddingUntouched() const {
        for (std::int32_t row = 0; row < buffer.height; ++row) {
            // Walks the rows as they lie in storage, starting just past the last pixel's three
            // bytes.
            for (std::int32_t i = buffer.width * 3; i < buffer.stride(); ++i) {
                if (bits[static_cast<std::size_t>(row) * buffer.stride() + i] != 0xFF) return false;
            }
        }
        return true;
    }
    std::vector<std::uint8_t> bits;
    PixelBuffer buffer;
};

// Names the first inked pixel outside `allowed`, or nothing.
std::optional<std::pair<int, int>> InkOutside(const Canvas& canvas, const Rect& allowed) {
    for (std::int32_t y = 0; y < canvas.buffer.height; ++y) {
        for (std::int32_t x = 0; x < canvas.buffer.width; ++x) {
            // The order of the tests matters: for a rectangle at INT_MAX - 5, x >= allowed.x is
            // already false, so the sum x + w, which would overflow, is not evaluated.
            const bool inside = x >= allowed.x && x < allowed.x + allowed.w && y >= allowed.y &&
                                y < allowed.y + allowed.h;
            if (!inside && !canvas.IsWhite(x, y)) return std::make_pair(x, y);
        }
    }
    return std::nullopt;
}

TEST(TextDrawTest, TextLandsInsideTheRectangleInItsColour) {
    Canvas canvas;
    const Rect bounds{5, 4, 30, 16};
    ASSERT_TRUE(DrawText(canvas.buffer, bounds, u"■あ", FontSpec{}, kInk, kTextLeft));
    const auto inked = canvas.Inked();
    ASSERT_TRUE(inked);
    EXPECT_EQ(InkOutside(canvas, bounds), std::nullopt);
    EXPECT_LE(inked->x, bounds.x + 1);  // left- and top-aligned
    EXPECT_LE(inked->y, bounds.y + 3);
    // The square's inside is fully covered: exactly the colour, blue byte first.
    const std::uint8_t* centre = canvas.bits.data() + canvas.buffer.OffsetOf(inked->x + 3, 10);
    EXPECT_EQ(centre[0], 0xAB);
    EXPECT_EQ(centre[1], 0x56);
    EXPECT_EQ(centre[2], 0x12);
    EXPECT_TRUE(canvas.PaddingUntouched());
}

TEST(TextDrawTest, AntialiasedEdgesBlendTowardsTheColour) {
    Canvas canvas;
    ASSERT_TRUE(
        DrawText(canvas.buffer, {0, 0, 47, 33}, u"ｏ", FontSpec{}, MakeColour(0, 0, 0), kTextLeft));
    std::set<COLORREF> greys;
    for (std::int32_t y = 0; y < 33; ++y) {
        for (std::int32_t x = 0; x < 47; ++x) greys.insert(canvas.At(x, y));
    }
    // Black and white account for two colours at most, so more than three means at least two
    // shades in between.
    EXPECT_GT(greys.size(), 3u);
    for (COLORREF c : greys) {
        EXPECT_TRUE(RedOf(c) == GreenOf(c) && GreenOf(c) == BlueOf(c)) << std::hex << c;
    }
}

TEST(TextDrawTest, WithoutAntialiasingOnlyTheColourIsDrawn) {
    Canvas canvas;
    FontSpec font;
    font.antialiased = false;
    ASSERT_TRUE(DrawText(canvas.buffer, {0, 0, 47, 33}, u"ｏａ", font, kInk, kTextLeft));
    for (std::int32_t y = 0; y < 33; ++y) {
        for (std::int32_t x = 0; x < 47; ++x) {
            EXPECT_TRUE(canvas.IsWhite(x, y) || canvas.At(x, y) == kInk) << x << "," << y;
        }
    }
    EXPECT_TRUE(canvas.Inked());
}

TEST(TextDrawTest, CentredTextIsCentred) {
    // The message picture: 200 × 30, one line centred both ways.
    Canvas canvas(200, 30);
    ASSERT_TRUE(DrawText(canvas.buffer, {0, 0, 200, 30}, u"File load error", FontSpec{},
                         MakeColour(0x33, 0x33, 0x33),
                         kTextCentre | kTextVCentre | kTextSingleLine));
    const auto inked = canvas.Inked();
    ASSERT_TRUE(inked);
    // Half the picture's width is 100; the tolerance covers the blank space that glyphs carry at
    // their sides.
    EXPECT_NEAR(inked->x + inked->w / 2.0, 100.0, 2.0);
    // The 12-pixel cell starts at (30 - 12) / 2 = 9; ink stays within it.
    EXPECT_GE(inked->y, 9);
    EXPECT_LE(inked->y + inked->h, 21);
    EXPECT_NEAR(inked->y + inked->h / 2.0, 15.0, 2.5);
}

TEST(TextDrawTest, NothingIsDrawnOutsideTheRectangleOrTheBuffer) {
    // In turn: over the top left corner, past the bottom right, smaller than a glyph, wholly
    // outside, two at the integer limits, and a negative size. For {5, 5, -10, -10} no x is both
    // >= 5 and < -5, so any ink at all fails.
    const Rect cases[] = {
        {-10, -5, 30, 20},
        {40, 28, 100, 100},
        {10, 10, 6, 5},
        {-50, -50, 10, 10},
        {INT_MAX - 5, INT_MAX - 5, INT_MAX, INT_MAX},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
        {5, 5, -10, -10},
    };
    FontSpec big;
    // Taller than the 33-row canvas, so the glyphs would spill over if clipping failed.
    big.pixelHeight = 40;
    for (const Rect& bounds : cases) {
        Canvas canvas;
        // Success is expected even where nothing can be drawn, so true does not mean that there is
        // ink.
        ASSERT_TRUE(DrawText(canvas.buffer, bounds, u"■■■\r\n■■■", big, kInk, kTextCentre));
        Rect allowed = bounds;
        EXPECT_EQ(InkOutside(canvas, allowed), std::nullopt) << bounds.x << "," << bounds.y;
        EXPECT_TRUE(canvas.PaddingUntouched());
    }
    // A buffer without pixels counts as success too.
    EXPECT_TRUE(DrawText(PixelBuffer{}, {0, 0, 10, 10}, u"a", FontSpec{}, kInk, kTextLeft));
}

TEST(TextDrawTest, LineBreaksMakeLinesOnePixelHeightApart) {
    Canvas crlf, lf, single;
    const Rect bounds{2, 1, 40, 30};
    ASSERT_TRUE(DrawText(crlf.buffer, bounds, u"■\r\n■", FontSpec{}, kInk, kTextLeft));
    ASSERT_TRUE(DrawText(lf.buffer, bounds, u"■\n■", FontSpec{}, kInk, kTextLeft));
    ASSERT_TRUE(DrawText(single.buffer, bounds, u"■\r\n■", FontSpec{}, kInk, kTextSingleLine));
    // Compares every byte, so the carriage return must neither draw anything nor shift the text.
    EXPECT_EQ(crlf.bits, lf.bits);
    const auto one = single.Inked();
    const auto two = crlf.Inked();
    ASSERT_TRUE(one && two);
    EXPECT_EQ(two->y, one->y);
    EXPECT_EQ(two->h, one->h + 12);  // the second square one cell below the first
    EXPECT_GT(one->w, two->w);       // on one line, both squares side by side
}

TEST(TextDrawTest, MeasuresWhatItDraws) {
    const auto one = MeasureText(u"■", FontSpec{});
    const auto two = MeasureText(u"■■\n■", FontSpec{});
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->height, 12);
    EXPECT_EQ(two->height, 24);
    // The width is that of the longest line, here the first with its two squares, while the height
    // adds up both lines: 2 * 12 = 24.
    EXPECT_EQ(two->width, 2 * one->width);
    EXPECT_GT(one->ascent, 6);
    EXPECT_LT(one->ascent, 12);
    FontSpec fixed{u"ＭＳ ゴシック", 14};
    // In a fixed-pitch face narrow and wide letters advance equally; the default font, checked
    // next, is proportional.
    EXPECT_EQ(MeasureText(u"iiii", fixed)->width, MeasureText(u"MMMM", fixed)->width);
    EXPECT_LT(MeasureText(u"iiii", FontSpec{})->width, MeasureText(u"MMMM", FontSpec{})->width);
}

TEST(TextDrawTest, BoldIsHeavier) {
    Canvas normal, bold;
    FontSpec heavy{u"ＭＳ ゴシック", 14, 700};
    FontSpec plain{u"ＭＳ ゴシック", 14, 400};
    // Colour 0 is black. Six characters of 14 pixels would need about 84, so both drawings are cut
    // off at 47 and only the visible part is compared.
    ASSERT_TRUE(DrawText(normal.buffer, {0, 0, 47, 33}, u"インストール", plain, 0, kTextLeft));
    ASSERT_TRUE(DrawText(bold.buffer, {0, 0, 47, 33}, u"インストール", heavy, 0, kTextLeft));
    const auto ink = [](const Canvas& canvas) {
        long sum = 0;
        // White bytes add nothing and black ones 255, so the sum measures both coverage and
        // darkness, and untouched padding does not count.
        for (std::uint8_t byte : canvas.bits) sum += 255 - byte;
        return sum;
    };
    // Asks for over a tenth more ink, so a tiny rendering difference does not pass as bold.
    EXPECT_GT(ink(bold), ink(normal) * 11 / 10);
}

TEST(TextDrawTest, AnUnknownFaceFallsBackToAJapaneseFont) {
    Canvas canvas;
    FontSpec unknown{u"No Such Face", 16};
    ASSERT_TRUE(DrawText(canvas.buffer, {0, 0, 47, 33}, u"あ", unknown, kInk, kTextLeft));
    const auto inked = canvas.Inked();
    ASSERT_TRUE(inked);
    EXPECT_GT(inked->w, 8);  // a real glyph, not a missing-glyph box of a Latin font
}

}  // namespace
}  // namespace dorimo
