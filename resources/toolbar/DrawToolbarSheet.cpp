// Draws the canvas toolbar's sprite sheet and writes it as a C++ source that embeds the pixels
// (and, when asked, as a .bmp for looking at it):
//   DrawToolbarSheet OUT.cpp [OUT.bmp]
// Everything is drawn in toolbar-image coordinates; the sheet is the image's rows 160 to 770.
// White is see-through wherever the toolbar lays a graphic over something with a multiply.

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "Artboard.h"
#include "ToolbarSheet.h"

using namespace artwork;
using namespace dorimo::toolbarsheet;

namespace {

constexpr Rgb kGrip{64, 64, 64};
constexpr Rgb kSelected{50, 90, 170};

Rgb FromHsl(double hue, double lightness) {
    // Full saturation; hue in degrees.
    const double c = (1 - std::abs(2 * lightness - 1));
    const double h = hue / 60;
    const double x = c * (1 - std::abs(std::fmod(h, 2) - 1));
    double r = 0, g = 0, b = 0;
    if (h < 1)
        r = c, g = x;
    else if (h < 2)
        r = x, g = c;
    else if (h < 3)
        g = c, b = x;
    else if (h < 4)
        g = x, b = c;
    else if (h < 5)
        r = x, b = c;
    else
        r = c, b = x;
    const double m = lightness - c / 2;
    auto byte = [&](double v) { return static_cast<std::uint8_t>(std::lround((v + m) * 255)); };
    return {byte(r), byte(g), byte(b)};
}

// The strip: tool, zoom and undo cells below the 40 × 40 corner that shows the picture.
void DrawStrip(Artboard& a) {
    constexpr int y = kStrip.y;
    a.Frame(0, y + 40, 40, 120, kFrame);
    for (int border : {y + 80, y + 120}) {
        a.Fill(1, border, 38, 1, kFrame);
        for (double dotX : {13.5, 19.5, 25.5}) a.Disc(dotX, border, 1.6, kGrip);
    }
    // Undo: an arrow turning back to the left.
    a.Arc(21.5, y + 141.5, 7.5, -70, 180, 2.6, kInk);
    a.Triangle(9, y + 139.5, 19, y + 139.5, 14, y + 147, kInk);
}

void DrawPanel(Artboard& a) {
    constexpr int y = kPanel.y;
    a.Fill(40, y, 200, 160, kWhite);
    a.Frame(40, y, 200, 160, kFrame);
    a.VerticalShade(41, y + 141, 198, 18, {240, 240, 240}, {214, 214, 214});
    a.Fill(40, y + 140, 200, 1, kFrame);
    const char* tabs[] = {"FILE", "TOOL", "COLOR"};
    for (int t = 0; t < 3; ++t) {
        const int x = 40 + 40 * t;
        a.Fill(x + 40, y + 140, 1, 20, kFrame);
        a.TextCentred(x, 40, y + 146, tabs[t], kInk);
    }
    // The read-out box with a coloured tick under each figure.
    a.Fill(165, y + 143, 71, 15, kWhite);
    a.Frame(165, y + 143, 71, 15, kFrame);
    const Rgb ticks[] = {{210, 40, 40}, {30, 160, 50}, {40, 80, 220}};
    for (int k = 0; k < 3; ++k) a.Fill(170 + 19 * k, y + 155, 14, 1, ticks[k]);
}

void DrawZoomLabels(Artboard& a) {
    const char* labels[] = {"x1", "x2", "x4", "x8", "x16", "x32"};
    for (int k = 0; k < 6; ++k) {
        const auto [x, y, w, h] = ZoomLabel(k);
        a.TextCentred(x, 40, y + 13, labels[k], kInk, 2);
        // Drag up to zoom in, down to zoom out.
        a.Triangle(x + 16, y + 8, x + 24, y + 8, x + 20, y + 4, kFrame);
        a.Triangle(x + 16, y + 32, x + 24, y + 32, x + 20, y + 36, kFrame);
    }
}

// Below 1:1 the label is a fraction, a small 1 over the slash and the denominator large, with
// the same drag arrows.
Artboard DrawReducedZoomLabels() {
    Artboard a(dorimo::kReducedZoomLabelsWidth, dorimo::kReducedZoomLabelsHeight);
    for (int k = 0; k < dorimo::kReducedZoomLabelCount; ++k) {
        const auto [x, y, w, h] = ReducedZoomLabel(k);
        const std::string denominator = std::to_string(dorimo::kReducedZoomDenominators[k]);
        const int denominatorWidth = Artboard::TextWidth(denominator, 2);
        const int left = x + (w - (5 + 2 + 6 + 2 + denominatorWidth) + 1) / 2;
        a.Text(left, y + 11, "1", kInk);
        a.Line(left + 7.5, y + 28.5, left + 12.5, y + 11.5, 1.6, kInk);
        a.Text(left + 15, y + 16, denominator, kInk, 2);
        a.Triangle(x + 16, y + 8, x + 24, y + 8, x + 20, y + 4, kFrame);
        a.Triangle(x + 16, y + 32, x + 24, y + 32, x + 20, y + 36, kFrame);
    }
    return a;
}

void DrawCheckBoxes(Artboard& a) {
    // Each box is a 10 × 10 square 5 rows into its piece.
    constexpr Piece off = CheckBox(false), on = CheckBox(true);
    a.Frame(off.x, off.y + 5, 10, 10, kInk);
    a.Fill(on.x, on.y + 5, 10, 10, kSelected);
    a.Line(on.x + 2.2, on.y + 9.8, on.x + 4.3, on.y + 11.9, 1.5, kWhite);
    a.Line(on.x + 4.3, on.y + 11.9, on.x + 7.8, on.y + 7.3, 1.5, kWhite);
}

void DrawSpectrum(Artboard& a) {
    const auto [left, top, w, h] = kSpectrum;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            a.Set(left + x, top + y, FromHsl(x * 360.0 / w, 1 - y / double(h - 1)));
        }
    }
}

void DrawToolLabels(Artboard& a) {
    const char* names[] = {"VIEW", "PEN", "ERASE", "FILL"};
    for (int k = 0; k < 4; ++k)
        a.TextCentred(ToolLabel(k).x, 40, ToolLabel(k).y + 3, names[k], kInk);
    // View: a magnifier. Fill: a drop beside the colour swatch.
    constexpr Piece view = ToolLabel(0), fill = ToolLabel(3);
    a.Arc(view.x + 18.5, view.y + 22.5, 7, 0, 360, 2.2, kInk);
    a.Line(view.x + 23.5, view.y + 27.5, view.x + 30, view.y + 34, 3.2, kInk);
    a.Triangle(fill.x + 23.5, fill.y + 26, fill.x + 32.5, fill.y + 26, fill.x + 28, fill.y + 15,
               kInk);
    a.Disc(fill.x + 28, fill.y + 28.5, 4.6, kInk);
}

void DrawColourButtons(Artboard& a) {
    // The pictures below are drawn at their buttons' places along this row.
    constexpr int y = ColourButton(0).y;
    static_assert(ColourButton(0).x == 0 && ColourButton(1).x == 40);
    const char* captions[] = {"LOAD", "HLS", "RGB", "256", "TRANS", "EDIT"};
    for (int k = 0; k < 6; ++k) {
        a.Button(ColourButton(k).x + 1, y + 1, 38, 38);
        a.TextCentred(ColourButton(k).x, 40, y + 28, captions[k], kInk);
    }
    // Load a palette image: a painter's palette.
    a.Disc(20, y + 14, 9, {214, 178, 128});
    a.Disc(16, y + 19, 2.2, kWhite);
    a.Disc(15, y + 11, 2, {220, 40, 40});
    a.Disc(21, y + 9, 2, {40, 170, 60});
    a.Disc(26, y + 13, 2, {50, 90, 220});
    // HLS: a hue ring.
    for (int j = -10; j <= 10; ++j) {
        for (int i = -10; i <= 10; ++i) {
            const double r = std::hypot(i, j);
            if (r >= 5 && r <= 9.5) {
                const double hue = std::fmod(std::atan2(-j, i) * 180 / M_PI + 360, 360);
                a.Set(60 + i, y + 14 + j, FromHsl(hue, 0.5));
            }
        }
    }
    // RGB: three overlapping discs.
    a.Disc(96.5, y + 11, 5, {235, 60, 60});
    a.Disc(103.5, y + 11, 5, {60, 190, 80});
    a.Disc(100, y + 17, 5, {60, 100, 235});
    // 256 colours: a grid of swatches.
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i)
            a.Fill(132 + 4 * i, y + 6 + 4 * j, 4, 4, FromHsl(i * 90 + j * 22, 0.35 + 0.1 * j));
    }
    a.Frame(131, y + 5, 18, 18, kFrame);
    // Transparent colour: a checkerboard.
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) {
            a.Fill(172 + 4 * i, y + 6 + 4 * j, 4, 4, (i + j) % 2 ? kWhite : Rgb{170, 170, 170});
        }
    }
    a.Frame(171, y + 5, 18, 18, kFrame);
    // Edit a palette entry: a swatch and a pencil.
    a.Fill(209, y + 8, 12, 12, {230, 120, 40});
    a.Frame(208, y + 7, 14, 14, kFrame);
    a.Line(217, y + 20, 229, y + 8, 3.4, kInk);
    a.Line(217, y + 20, 229, y + 8, 1.6, {250, 210, 90});
}

void DrawSaveAndLoad(Artboard& a) {
    // The save button at the row's left; its pictures are drawn in its coordinates.
    constexpr int y = kSaveButton.y;
    static_assert(kSaveButton.x == 0 && kDigits.y == y && kLoadPenButton.y == y);
    a.Button(kSaveButton.x + 1, y + 1, kSaveButton.w - 2, kSaveButton.h - 2);
    // A floppy disk.
    a.Fill(14, y + 10, 20, 20, {70, 90, 140});
    a.Fill(19, y + 10, 10, 7, {225, 225, 225});
    a.Fill(25, y + 11, 2, 5, {70, 90, 140});
    a.Fill(17, y + 21, 14, 9, kWhite);
    a.Fill(19, y + 24, 10, 1, kFrame);
    a.Fill(19, y + 27, 10, 1, kFrame);
    a.Text(44, y + 13, "SAVE", kInk, 2);
    for (int d = 0; d < 10; ++d) a.SmallDigit(kDigits.x + 5 * d, kDigits.y, d, kInk);
    // LOAD (pen files): a folder.
    constexpr int x = kLoadPenButton.x;
    a.Button(x + 1, y + 1, 38, 38);
    a.Fill(x + 9, y + 9, 9, 3, {200, 150, 60});
    a.Fill(x + 9, y + 11, 22, 14, {236, 190, 90});
    a.Frame(x + 9, y + 11, 22, 14, {150, 110, 40});
    a.TextCentred(x, 40, y + 28, "LOAD", kInk);
}

void DrawToolButtons(Artboard& a) {
    const char* captions[] = {"PEN", "ERASE", "FILL"};
    for (int k = 0; k < 3; ++k) {
        const auto [x, y, w, h] = ToolButton(k);
        a.Button(x + 1, y + 1, w - 2, h - 2);
        a.TextCentred(x, w, y + 28, captions[k], kInk);
    }
    // The pictures are drawn in the buttons' column at x 0.
    static_assert(ToolButton(0).x == 0);
    // Pen: a pencil with its point at the lower left.
    constexpr int pen = ToolButton(0).y;
    a.Line(15, pen + 19, 28, pen + 6, 6, kInk);
    a.Line(15, pen + 19, 28, pen + 6, 3.6, {250, 200, 70});
    a.Triangle(9.5, pen + 24.5, 12.5, pen + 17, 17.5, pen + 22, kInk);
    // Eraser: a tilted block, its working end pink.
    constexpr int eraser = ToolButton(1).y;
    a.Line(13, eraser + 19, 27, eraser + 8, 8.5, kInk);
    a.Line(13, eraser + 19, 27, eraser + 8, 6, {235, 235, 245});
    a.Line(13, eraser + 19, 18, eraser + 15, 6, {240, 140, 160});
    // Fill: a tipped bucket pouring a drop.
    constexpr int fill = ToolButton(2).y;
    a.Triangle(14, fill + 8, 26, fill + 8, 24, fill + 22, kInk);
    a.Triangle(14, fill + 8, 26, fill + 8, 16, fill + 22, kInk);
    a.Fill(15, fill + 9, 10, 3, {90, 150, 230});
    a.Disc(30, fill + 19, 2.8, {90, 150, 230});
    a.Triangle(27.6, fill + 18, 32.4, fill + 18, 30, fill + 13, {90, 150, 230});
}

void DrawSliders(Artboard& a) {
    for (int k = 0; k < 3; ++k) {
        const auto [x, y, w, h] = Slider(k);
        a.Frame(x + 9, y, 132, 10, kFrame);
        for (int i = 0; i < 130; ++i) {
            const auto v = static_cast<std::uint8_t>(255 - i * 255 / 129);
            a.Fill(x + 10 + i, y + 1, 1, 8, {v, v, v});
        }
        if (k < 2) {
            a.Text(x + 24, y + 19, "ANTI-ALIAS", kInk);
        } else {
            a.Text(x + 10, y + 17, "APPROX. COLOR", kInk);
        }
    }
}

bool WriteSource(const Artboard& sheet, const Artboard& reducedZoomLabels, const char* path) {
    std::FILE* f = std::fopen(path, "w");
    if (!f) return false;
    std::fprintf(f,
                 "// Generated by DrawToolbarSheet; do not edit.\n"
                 "#include \"toolbar/ToolbarSheet.h\"\n\n"
                 "namespace dorimo {\nnamespace {\n");
    const std::pair<const char*, const Artboard*> boards[] = {{"kSheet", &sheet},
                                                              {"kReducedZoom", &reducedZoomLabels}};
    for (const auto& [name, board] : boards) {
        const std::vector<std::uint8_t> bits = board->BottomUpBgr();
        std::fprintf(f, "const std::uint8_t %s[%zu] = {\n", name, bits.size());
        artwork::WriteByteArray(f, bits);
        std::fprintf(f, "};\n");
    }
    std::fprintf(f,
                 "}  // namespace\n\n"
                 "std::span<const std::uint8_t> ToolbarSheetBits() { return kSheet; }\n"
                 "std::span<const std::uint8_t> ReducedZoomLabelBits() { return kReducedZoom; }\n\n"
                 "}  // namespace dorimo\n");
    return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: DrawToolbarSheet OUT.cpp [OUT.bmp]\n");
        return 2;
    }
    Artboard image(dorimo::kToolbarSheetWidth,
                   dorimo::kToolbarSheetTop + dorimo::kToolbarSheetHeight);
    DrawStrip(image);
    DrawPanel(image);
    DrawZoomLabels(image);
    DrawCheckBoxes(image);
    DrawSpectrum(image);
    DrawToolLabels(image);
    DrawColourButtons(image);
    DrawSaveAndLoad(image);
    DrawToolButtons(image);
    DrawSliders(image);
    const Artboard sheet = image.Crop(dorimo::kToolbarSheetTop, dorimo::kToolbarSheetHeight);
    if (!WriteSource(sheet, DrawReducedZoomLabels(), argv[1])) return 1;
    if (argc > 2 && !WriteBmp(sheet, argv[2])) return 1;
    return 0;
}
