#include "Artboard.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace artwork {
namespace {

struct Glyph {
    char ch;
    const char* rows[7];
};

// 5 × 7 capitals, digits and signs; '#' is ink.
constexpr Glyph kFont[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {'x', {".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"}},
    {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
    {'/', {"....#", "....#", "...#.", "..#..", ".#...", "#....", "#...."}},
};

// 4 × 5 digits of the number strip, one blank column to the right of each in the strip.
constexpr std::string_view kSmallDigits[10][5] = {
    {".##.", "#..#", "#..#", "#..#", ".##."}, {".#..", "##..", ".#..", ".#..", "###."},
    {"###.", "...#", ".##.", "#...", "####"}, {"###.", "...#", ".##.", "...#", "###."},
    {"#..#", "#..#", "####", "...#", "...#"}, {"####", "#...", "###.", "...#", "###."},
    {".##.", "#...", "###.", "#..#", ".##."}, {"####", "...#", "..#.", ".#..", ".#.."},
    {".##.", "#..#", ".##.", "#..#", ".##."}, {".##.", "#..#", ".###", "...#", ".##."},
};

const Glyph* FindGlyph(char ch) {
    for (const Glyph& g : kFont) {
        if (g.ch == ch) return &g;
    }
    return nullptr;
}

double SegmentDistance(double px, double py, double x0, double y0, double x1, double y1) {
    const double dx = x1 - x0, dy = y1 - y0;
    const double lengthSquared = dx * dx + dy * dy;
    double t = lengthSquared > 0 ? ((px - x0) * dx + (py - y0) * dy) / lengthSquared : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (x0 + t * dx), py - (y0 + t * dy));
}

std::uint8_t Mix(std::uint8_t from, std::uint8_t to, double t) {
    return static_cast<std::uint8_t>(std::lround(from + (to - from) * t));
}

}  // namespace

Artboard::Artboard(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, kWhite) {}

void Artboard::Set(int x, int y, Rgb c) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[y * width_ + x] = c;
}

void Artboard::Blend(int x, int y, Rgb c, double coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) return;
    coverage = std::min(coverage, 1.0);
    Rgb& p = pixels_[y * width_ + x];
    p = {Mix(p.r, c.r, coverage), Mix(p.g, c.g, coverage), Mix(p.b, c.b, coverage)};
}

void Artboard::Fill(int x, int y, int w, int h, Rgb c) {
    for (int j = y; j < y + h; ++j) {
        for (int i = x; i < x + w; ++i) Set(i, j, c);
    }
}

void Artboard::Frame(int x, int y, int w, int h, Rgb c) {
    Fill(x, y, w, 1, c);
    Fill(x, y + h - 1, w, 1, c);
    Fill(x, y, 1, h, c);
    Fill(x + w - 1, y, 1, h, c);
}

void Artboard::VerticalShade(int x, int y, int w, int h, Rgb top, Rgb bottom) {
    for (int j = 0; j < h; ++j) {
        const double t = h > 1 ? double(j) / (h - 1) : 0;
        Fill(x, y + j, w, 1,
             {Mix(top.r, bottom.r, t), Mix(top.g, bottom.g, t), Mix(top.b, bottom.b, t)});
    }
}

void Artboard::Button(int x, int y, int w, int h) {
    VerticalShade(x + 1, y + 1, w - 2, h - 2, kWhite, {222, 222, 222});
    Fill(x + 2, y, w - 4, 1, kFrame);
    Fill(x + 2, y + h - 1, w - 4, 1, kFrame);
    Fill(x, y + 2, 1, h - 4, kFrame);
    Fill(x + w - 1, y + 2, 1, h - 4, kFrame);
    Set(x + 1, y + 1, kFrame);
    Set(x + w - 2, y + 1, kFrame);
    Set(x + 1, y + h - 2, kFrame);
    Set(x + w - 2, y + h - 2, kFrame);
}

template <class Distance>
void Artboard::Shape(double minX, double minY, double maxX, double maxY, Rgb c, Distance distance) {
    for (int y = static_cast<int>(std::floor(minY)) - 1; y <= static_cast<int>(maxY) + 1; ++y) {
        for (int x = static_cast<int>(std::floor(minX)) - 1; x <= static_cast<int>(maxX) + 1; ++x) {
            // Coverage falls off over one pixel across the shape's edge.
            Blend(x, y, c, std::clamp(0.5 - distance(x, y), 0.0, 1.0));
        }
    }
}

void Artboard::Line(double x0, double y0, double x1, double y1, double thickness, Rgb c) {
    const double r = thickness / 2;
    Shape(std::min(x0, x1) - r, std::min(y0, y1) - r, std::max(x0, x1) + r, std::max(y0, y1) + r, c,
          [&](int x, int y) { return SegmentDistance(x, y, x0, y0, x1, y1) - r; });
}

void Artboard::Arc(double cx, double cy, double radius, double fromDegrees, double toDegrees,
                   double thickness, Rgb c) {
    const double r = thickness / 2;
    const double from = fromDegrees * std::numbers::pi / 180;
    const double to = toDegrees * std::numbers::pi / 180;
    Shape(cx - radius - r, cy - radius - r, cx + radius + r, cy + radius + r, c, [&](int x, int y) {
        double angle = std::atan2(-(y - cy), x - cx);  // counter-clockwise, y up
        while (angle < from) angle += 2 * std::numbers::pi;
        if (angle <= to) return std::abs(std::hypot(x - cx, y - cy) - radius) - r;
        // Outside the sweep: distance to the nearer end point.
        const double ex0 = cx + radius * std::cos(from), ey0 = cy - radius * std::sin(from);
        const double ex1 = cx + radius * std::cos(to), ey1 = cy - radius * std::sin(to);
        return std::min(std::hypot(x - ex0, y - ey0), std::hypot(x - ex1, y - ey1)) - r;
    });
}

void Artboard::Disc(double cx, double cy, double radius, Rgb c) {
    Shape(cx - radius, cy - radius, cx + radius, cy + radius, c,
          [&](int x, int y) { return std::hypot(x - cx, y - cy) - radius; });
}

void Artboard::Triangle(double x0, double y0, double x1, double y1, double x2, double y2, Rgb c) {
    const double xs[3] = {x0, x1, x2}, ys[3] = {y0, y1, y2};
    const double area = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0);
    Shape(std::min({x0, x1, x2}), std::min({y0, y1, y2}), std::max({x0, x1, x2}),
          std::max({y0, y1, y2}), c, [&](int x, int y) {
              double inside = -1e9, edge = 1e9;
              for (int k = 0; k < 3; ++k) {
                  const double ax = xs[k], ay = ys[k], bx = xs[(k + 1) % 3], by = ys[(k + 1) % 3];
                  const double length = std::hypot(bx - ax, by - ay);
                  // Signed distance to the edge's line, positive outside.
                  const double d =
                      -((bx - ax) * (y - ay) - (by - ay) * (x - ax)) / length * (area > 0 ? 1 : -1);
                  inside = std::max(inside, d);
                  edge = std::min(edge, SegmentDistance(x, y, ax, ay, bx, by));
              }
              return inside <= 0 ? inside : edge;
          });
}

int Artboard::TextWidth(std::string_view text, int scale) {
    return text.empty() ? 0 : (static_cast<int>(text.size()) * 6 - 1) * scale;
}

void Artboard::Text(int x, int y, std::string_view text, Rgb c, int scale) {
    for (char ch : text) {
        if (const Glyph* g = FindGlyph(ch)) {
            for (int row = 0; row < 7; ++row) {
                for (int col = 0; col < 5; ++col) {
                    if (g->rows[row][col] == '#') {
                        Fill(x + col * scale, y + row * scale, scale, scale, c);
                    }
                }
            }
        }
        x += 6 * scale;
    }
}

void Artboard::TextCentred(int x, int w, int y, std::string_view text, Rgb c, int scale) {
    Text(x + (w - TextWidth(text, scale) + 1) / 2, y, text, c, scale);
}

void Artboard::SmallDigit(int x, int y, int digit, Rgb c) {
    Pattern(x, y, kSmallDigits[digit], c);
}

void Artboard::Pattern(int x, int y, std::span<const std::string_view> rows, Rgb c) {
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        for (int col = 0; col < static_cast<int>(rows[row].size()); ++col) {
            if (rows[row][col] == '#') Set(x + col, y + row, c);
        }
    }
}

Artboard Artboard::Crop(int y, int h) const {
    Artboard part(width_, h);
    std::copy_n(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_,
                static_cast<std::size_t>(h) * width_, part.pixels_.begin());
    return part;
}

std::vector<std::uint8_t> Artboard::BottomUpBgr() const {
    const int stride = ((width_ + 1) * 3 / 4) * 4;
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(stride) * height_, 0);
    for (int y = 0; y < height_; ++y) {
        std::uint8_t* row = bits.data() + static_cast<std::size_t>(height_ - 1 - y) * stride;
        for (int x = 0; x < width_; ++x) {
            const Rgb p = At(x, y);
            row[x * 3] = p.b;
            row[x * 3 + 1] = p.g;
            row[x * 3 + 2] = p.r;
        }
    }
    return bits;
}

bool WriteBmp(const Artboard& board, const char* path) {
    const std::vector<std::uint8_t> bits = board.BottomUpBgr();
    const std::uint32_t fileSize = 54 + static_cast<std::uint32_t>(bits.size());
    std::uint8_t header[54] = {'B', 'M'};
    auto put32 = [&](int at, std::uint32_t v) {
        for (int k = 0; k < 4; ++k) header[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
    };
    put32(2, fileSize);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(board.width()));
    put32(22, static_cast<std::uint32_t>(board.height()));
    header[26] = 1;
    header[28] = 24;
    put32(34, static_cast<std::uint32_t>(bits.size()));
    std::FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    const bool ok = std::fwrite(header, 1, sizeof header, f) == sizeof header &&
                    std::fwrite(bits.data(), 1, bits.size(), f) == bits.size();
    return std::fclose(f) == 0 && ok;
}

void WriteByteArray(std::FILE* f, std::span<const std::uint8_t> bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::fprintf(f, "%u,%s", bytes[i], i % 32 == 31 ? "\n" : "");
    }
}

bool WriteBitmapSource(const char* path, const char* generator, const char* header,
                       const char* space, std::span<const NamedBoard> boards) {
    std::FILE* f = std::fopen(path, "w");
    if (!f) return false;
    std::fprintf(f, "// Generated by %s; do not edit.\n#include \"%s\"\n\nnamespace %s {\n\n",
                 generator, header, space);
    for (const NamedBoard& named : boards) {
        const std::vector<std::uint8_t> bits = named.board->BottomUpBgr();
        std::fprintf(f, "Bitmap %s() {\n    static constexpr std::uint8_t kBits[%zu] = {\n",
                     named.function, bits.size());
        WriteByteArray(f, bits);
        std::fprintf(f, "};\n    return {%d, %d, kBits};\n}\n\n", named.board->width(),
                     named.board->height());
    }
    std::fprintf(f, "}  // namespace %s\n", space);
    return std::fclose(f) == 0;
}

}  // namespace artwork
