/*
 * Paints shapes and text into a pixel buffer of four bytes each, red, green, blue and alpha,
 * stored row by row. Fill overwrites pixels, whereas shapes and glyphs both pass through Blend,
 * which clips them and weighs them by coverage. Text is decoded to code points, and Walk renders
 * them one at a time for both measuring and drawing, so the two agree on every advance.
 */
#include "ArtworkCanvas.h"

#include <cmath>
#include <stdexcept>

#include FT_OUTLINE_H

namespace {

// Needs t from 0 to 1, since a result outside 0 to 255 would not survive the cast. From 200 to 100
// at 0.25 gives 175.
std::uint8_t Lerp(std::uint8_t a, std::uint8_t b, double t) {
    return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
}

// The code points of UTF-8 text; the generator only draws its own literal texts.
std::u32string Decode(std::string_view utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask keeps the lead byte's payload bits. For E3 83 89 the length is 3 and the mask
        // 0x0F, so code goes 0x3, 0xC3, 0x30C9.
        char32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + k < utf8.size(); ++k) {
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        out.push_back(code);
        i += length;
    }
    return out;
}

}  // namespace

Colour Mix(Colour from, Colour to, double t) {
    return {Lerp(from.red, to.red, t), Lerp(from.green, to.green, t), Lerp(from.blue, to.blue, t),
            Lerp(from.alpha, to.alpha, t)};
}

ArtworkCanvas::ArtworkCanvas(int width, int height, Colour fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height * 4) {
    Fill([fill](double, double) { return fill; });
}

void ArtworkCanvas::Fill(const std::function<Colour(double, double)>& paint) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            // The half added samples the pixel's centre.
            const Colour c = paint(x + 0.5, y + 0.5);
            std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
            p[0] = c.red, p[1] = c.green, p[2] = c.blue, p[3] = c.alpha;
        }
    }
}

void ArtworkCanvas::FillShape(const std::function<bool(double, double)>& inside, Colour colour) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx)
                    hits += inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4);
            }
            // Sixteen samples per pixel smooth the edge: 8 hits give a coverage of 127, all 16
            // give 255.
            if (hits) Blend(x, y, colour, hits * 255 / 16);
        }
    }
}

void ArtworkCanvas::Blend(int x, int y, Colour colour, int coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) return;
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    // The colour's alpha is spent here, which is why the mix aims at alpha 255: full coverage with
    // alpha 128 raises a pixel's alpha from 100 to 178.
    const double a = coverage / 255.0 * colour.alpha / 255.0;
    const Colour below{p[0], p[1], p[2], p[3]};
    const Colour over{colour.red, colour.green, colour.blue, 255};
    const Colour mixed = Mix(below, over, a);
    p[0] = mixed.red, p[1] = mixed.green, p[2] = mixed.blue, p[3] = mixed.alpha;
}

ArtworkFont::ArtworkFont(const std::string& fontFile, int pixelHeight, bool bold) : bold_(bold) {
    if (FT_Init_FreeType(&library_) || FT_New_Face(library_, fontFile.c_str(), 0, &face_) ||
        FT_Set_Pixel_Sizes(face_, 0, pixelHeight)) {
        throw std::runtime_error("cannot load the font " + fontFile);
    }
}

ArtworkFont::~ArtworkFont() {
    // The face goes first, because closing the library also frees the faces it still owns.
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
}

// Loads and renders each glyph, hands it to `visit` at its pen position, and returns the advance.
template <typename Visit>
int ArtworkFont::Walk(std::string_view utf8, Visit visit) const {
    int pen = 0;
    for (const char32_t code : Decode(utf8)) {
        if (FT_Load_Char(face_, code, FT_LOAD_DEFAULT)) continue;
        FT_GlyphSlot slot = face_->glyph;
        // At 32 pixels this is 96, or 1.5 pixels. The outline has to be thickened before rendering
        // turns it into a bitmap.
        const int strength = bold_ ? face_->size->metrics.y_ppem * 3 : 0;  // in 1/64 pixel
        if (strength) FT_Outline_Embolden(&slot->outline, strength);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL)) continue;
        visit(slot, pen);
        // The advance grows with the boldness and is cut to whole pixels: (1152 + 96) >> 6 is 19.
        pen += static_cast<int>((slot->advance.x + strength) >> 6);
    }
    return pen;
}

int ArtworkFont::TextWidth(std::string_view utf8) const {
    return Walk(utf8, [](FT_GlyphSlot, int) {});
}

void ArtworkFont::Draw(ArtworkCanvas& canvas, std::string_view utf8, int left, int baseline,
                       Colour colour) const {
    Walk(utf8, [&](FT_GlyphSlot slot, int pen) {
        const FT_Bitmap& bitmap = slot->bitmap;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            for (unsigned column = 0; column < bitmap.width; ++column) {
                // bitmap_top counts upwards from the baseline while canvas rows count downwards,
                // hence the subtraction.
                canvas.Blend(left + pen + slot->bitmap_left + static_cast<int>(column),
                             baseline - slot->bitmap_top + static_cast<int>(row), colour,
                             bitmap.buffer[row * bitmap.pitch + column]);
            }
        }
    });
}
