#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string_view>
#include <vector>

// A small top-down RGB drawing surface for the artwork generators: crisp pixel fonts, framed
// boxes and antialiased strokes computed from distances, so the artwork is exact and repeatable.
namespace artwork {

struct Rgb {
    std::uint8_t r = 255, g = 255, b = 255;
};

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kInk{40, 40, 40};
constexpr Rgb kFrame{96, 96, 96};
constexpr Rgb kLight{232, 232, 232};

class Artboard {
  public:
    Artboard(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    Rgb At(int x, int y) const { return pixels_[y * width_ + x]; }

    void Set(int x, int y, Rgb c);
    // Mixes `c` into the pixel by `coverage` (0 to 1).
    void Blend(int x, int y, Rgb c, double coverage);
    void Fill(int x, int y, int w, int h, Rgb c);
    void Frame(int x, int y, int w, int h, Rgb c);
    // A button face: a rounded one-pixel frame with a light top-to-bottom shade inside.
    void Button(int x, int y, int w, int h);
    void VerticalShade(int x, int y, int w, int h, Rgb top, Rgb bottom);

    // Antialiased shapes, coordinates at pixel centres.
    void Line(double x0, double y0, double x1, double y1, double thickness, Rgb c);
    void Arc(double cx, double cy, double radius, double fromDegrees, double toDegrees,
             double thickness, Rgb c);
    void Disc(double cx, double cy, double radius, Rgb c);
    void Triangle(double x0, double y0, double x1, double y1, double x2, double y2, Rgb c);

    // Pixel fonts: 5 × 7 capitals, digits and a few signs (6-pixel pitch, optionally scaled), and
    // the 4 × 5 digits of the number strip.
    static int TextWidth(std::string_view text, int scale = 1);
    void Text(int x, int y, std::string_view text, Rgb c, int scale = 1);
    // Centred horizontally in (x, x + w).
    void TextCentred(int x, int w, int y, std::string_view text, Rgb c, int scale = 1);
    void SmallDigit(int x, int y, int digit, Rgb c);
    // Rows of '#' (ink) and anything else (left alone), top row at y.
    void Pattern(int x, int y, std::span<const std::string_view> rows, Rgb c);

    // Rows y to y + h as a board of their own.
    Artboard Crop(int y, int h) const;
    // The pixels as a 24-bit bottom-up blue-green-red image with rows padded to 4 bytes.
    std::vector<std::uint8_t> BottomUpBgr() const;

  private:
    template <class Distance>
    void Shape(double minX, double minY, double maxX, double maxY, Rgb c, Distance distance);

    int width_;
    int height_;
    std::vector<Rgb> pixels_;
};

// Writes a 24-bit .bmp file of `board` (for looking at the artwork); false on an error.
bool WriteBmp(const Artboard& board, const char* path);

// Writes `bytes` as the elements of a C++ array initialiser, 32 to a line.
void WriteByteArray(std::FILE* f, std::span<const std::uint8_t> bytes);

// A named board for WriteBitmapSource.
struct NamedBoard {
    const char* function;  // the C++ function that returns it
    const Artboard* board;
};

// Writes a C++ source that includes `header` and defines, in namespace `space`, one function per
// board returning `Bitmap{width, height, bits}` of its bottom-up pixels; false on an error.
bool WriteBitmapSource(const char* path, const char* generator, const char* header,
                       const char* space, std::span<const NamedBoard> boards);

}  // namespace artwork
