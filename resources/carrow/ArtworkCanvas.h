#pragma once
// A small drawing surface for the installer's artwork generator: 8-bit RGBA pixels, shapes given
// as coverage functions sampled 4 × 4 per pixel, and text rendered with FreeType.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

struct Colour {
    std::uint8_t red, green, blue, alpha = 255;
};

Colour Mix(Colour from, Colour to, double t);

class ArtworkCanvas {
  public:
    ArtworkCanvas(int width, int height, Colour fill);

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }  // RGBA, top row first

    // Each pixel gets the colour that `paint` gives for its centre.
    void Fill(const std::function<Colour(double x, double y)>& paint);
    // Blends `colour` where `inside` holds, by the share of 16 sample points inside each pixel.
    void FillShape(const std::function<bool(double x, double y)>& inside, Colour colour);
    // Blends `colour` with the given coverage (0-255) into one pixel.
    void Blend(int x, int y, Colour colour, int coverage);

  private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

// A FreeType face at one pixel height, optionally emboldened.
class ArtworkFont {
  public:
    ArtworkFont(const std::string& fontFile, int pixelHeight, bool bold);
    ArtworkFont(const ArtworkFont&) = delete;
    ArtworkFont& operator=(const ArtworkFont&) = delete;
    ~ArtworkFont();

    int TextWidth(std::string_view utf8) const;
    // Draws UTF-8 text with its baseline at `baseline`, starting at `left`.
    void Draw(ArtworkCanvas& canvas, std::string_view utf8, int left, int baseline,
              Colour colour) const;

  private:
    template <typename Visit>
    int Walk(std::string_view utf8, Visit visit) const;

    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    bool bold_;
};
