// Draws the browser's icon bar and the two icon-help pictures, in Japanese and in English, and
// writes them as a C++ source that embeds the pixels (and, when asked, as .bmp files for looking
// at them):
//   DrawIconBar ENGLISH.mo OUT.cpp [ICONS.bmp NARROW.bmp WIDE.bmp NARROW_EN.bmp WIDE_EN.bmp]
// The help pictures' texts are the interface's own, drawn with the program's text routine; the
// English ones come from the compiled English catalogue. A text that does not fit its place
// fails the build.

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Artboard.h"
#include "IconBarArt.h"
#include "platform/MessageCatalogue.h"
#include "platform/PixelBuffer.h"
#include "platform/TextDraw.h"
#include "platform/Translation.h"

using namespace artwork;

namespace {

constexpr int kIcon = 40;
constexpr Rgb kRed{200, 50, 50};
constexpr Rgb kBlue{60, 100, 190};
constexpr Rgb kGreen{40, 150, 70};
constexpr Rgb kGold{220, 170, 60};

struct IconText {
    const char* caption;
    dorimo::ScreenText description;
};

using dorimo::Tr;
constexpr IconText kIcons[12] = {
    {"DEL", Tr(u"ファイルを削除")}, {"NAME", Tr(u"名前を変更")},   {"MOVE", Tr(u"フォルダへ移動")},
    {"JPG", Tr(u"JPEGでコピー")},   {"LOCK", Tr(u"暗号化と解除")}, {"MAIL", Tr(u"メールで送信")},
    {"BEAM", Tr(u"赤外線で送信")},  {"PRINT", Tr(u"印刷")},        {"MEMO", Tr(u"GIFコメント")},
    {"OPEN", Tr(u"アプリで開く")},  {"NEW", Tr(u"新規作成")},      {"INFO", Tr(u"アイコン説明")},
};

// One symbol per icon, in the upper 26 pixels of its cell at (x, y).
void DrawSymbol(Artboard& a, int icon, double x, double y) {
    switch (icon) {
        case 1:  // a cross
            a.Line(x + 13, y + 6, x + 26, y + 19, 3, kRed);
            a.Line(x + 26, y + 6, x + 13, y + 19, 3, kRed);
            break;
        case 2:  // a pencil over a line
            a.Line(x + 12, y + 19, x + 25, y + 6, 4, kGold);
            a.Triangle(x + 9, y + 22, x + 10.5, y + 17, x + 14, y + 20.5, kInk);
            a.Fill(static_cast<int>(x) + 17, static_cast<int>(y) + 21, 14, 1, kInk);
            break;
        case 3:  // a folder and an arrow into it
            a.Fill(static_cast<int>(x) + 10, static_cast<int>(y) + 9, 8, 3, kGold);
            a.Fill(static_cast<int>(x) + 10, static_cast<int>(y) + 11, 20, 11, kGold);
            a.Line(x + 14, y + 16, x + 24, y + 16, 2, kInk);
            a.Triangle(x + 23, y + 12.5, x + 23, y + 19.5, x + 28, y + 16, kInk);
            break;
        case 4:  // a landscape picture
            a.Frame(static_cast<int>(x) + 9, static_cast<int>(y) + 5, 22, 17, kInk);
            a.Triangle(x + 11, y + 20, x + 18, y + 10, x + 25, y + 20, kGreen);
            a.Disc(x + 25, y + 10, 2.2, kRed);
            break;
        case 5:  // a padlock
            a.Arc(x + 19.5, y + 11, 5, 0, 180, 2.2, kInk);
            a.Fill(static_cast<int>(x) + 12, static_cast<int>(y) + 11, 16, 11, kGold);
            a.Fill(static_cast<int>(x) + 19, static_cast<int>(y) + 14, 2, 4, kInk);
            break;
        case 6:  // an envelope
            a.Frame(static_cast<int>(x) + 9, static_cast<int>(y) + 7, 22, 15, kBlue);
            a.Line(x + 9.5, y + 7.5, x + 20, y + 16, 1.5, kBlue);
            a.Line(x + 30.5, y + 7.5, x + 20, y + 16, 1.5, kBlue);
            break;
        case 7:  // waves from a point
            a.Disc(x + 12, y + 14, 2.2, kRed);
            for (double r : {5.0, 9.0, 13.0}) a.Arc(x + 12, y + 14, r, -45, 45, 1.6, kRed);
            break;
        case 8:  // a printer
            a.Fill(static_cast<int>(x) + 14, static_cast<int>(y) + 4, 12, 6, kWhite);
            a.Frame(static_cast<int>(x) + 14, static_cast<int>(y) + 4, 12, 6, kInk);
            a.Fill(static_cast<int>(x) + 9, static_cast<int>(y) + 10, 22, 8, kFrame);
            a.Fill(static_cast<int>(x) + 13, static_cast<int>(y) + 16, 14, 7, kWhite);
            a.Frame(static_cast<int>(x) + 13, static_cast<int>(y) + 16, 14, 7, kInk);
            break;
        case 9:  // a note with lines
            a.Fill(static_cast<int>(x) + 12, static_cast<int>(y) + 4, 16, 19, {250, 240, 170});
            a.Frame(static_cast<int>(x) + 12, static_cast<int>(y) + 4, 16, 19, kInk);
            for (int k = 0; k < 4; ++k) {
                a.Fill(static_cast<int>(x) + 15, static_cast<int>(y) + 8 + 4 * k, 10, 1, kInk);
            }
            break;
        case 10:  // an arrow out of a box
            a.Frame(static_cast<int>(x) + 10, static_cast<int>(y) + 9, 15, 13, kInk);
            a.Line(x + 17, y + 15, x + 28, y + 5, 2, kBlue);
            a.Triangle(x + 23, y + 4, x + 30, y + 3, x + 29, y + 10, kBlue);
            break;
        case 11:  // a new page
            a.Fill(static_cast<int>(x) + 12, static_cast<int>(y) + 4, 15, 19, kWhite);
            a.Frame(static_cast<int>(x) + 12, static_cast<int>(y) + 4, 15, 19, kInk);
            a.Line(x + 24, y + 15, x + 24, y + 23, 2.4, kGreen);
            a.Line(x + 20, y + 19, x + 28, y + 19, 2.4, kGreen);
            break;
        default:  // an "i" in a circle
            a.Arc(x + 19.5, y + 13, 8.5, 0, 360, 1.8, kBlue);
            a.Disc(x + 19.5, y + 9, 1.5, kBlue);
            a.Line(x + 19.5, y + 12, x + 19.5, y + 18, 2.2, kBlue);
            break;
    }
}

Artboard DrawIcons() {
    Artboard a(240, 80);
    for (int icon = 1; icon <= 12; ++icon) {
        const int x = kIcon * ((icon - 1) % 6);
        const int y = kIcon * ((icon - 1) / 6);
        a.Button(x + 1, y + 1, kIcon - 2, kIcon - 2);
        DrawSymbol(a, icon, x, y + 2);
        a.TextCentred(x, kIcon, y + 29, kIcons[icon - 1].caption, kInk);
    }
    return a;
}

// Two columns of six rows: the icon (downscaled for the narrow picture), its caption and its
// description in the language shown. `scale` is 1 for 180 × 120 and 2 for 360 × 240. Nothing
// when a description is wider than its place.
std::optional<std::vector<std::uint8_t>> DrawHelp(const Artboard& icons, int scale) {
    const int width = 180 * scale, height = 120 * scale, row = 20 * scale;
    Artboard a(width, height);
    for (int icon = 1; icon <= 12; ++icon) {
        const int column = (icon - 1) / 6, line = (icon - 1) % 6;
        const int x = 90 * scale * column, y = row * line;
        const int sx = kIcon * ((icon - 1) % 6), sy = kIcon * ((icon - 1) / 6);
        // Each pixel of the icon's 40 × 40 cell averaged down to the row's height.
        for (int py = 0; py < row; ++py) {
            for (int px = 0; px < row; ++px) {
                int r = 0, g = 0, b = 0, n = 0;
                for (int qy = py * kIcon / row; qy < (py + 1) * kIcon / row; ++qy) {
                    for (int qx = px * kIcon / row; qx < (px + 1) * kIcon / row; ++qx) {
                        const Rgb c = icons.At(sx + qx, sy + qy);
                        r += c.r, g += c.g, b += c.b, ++n;
                    }
                }
                a.Set(x + px, y + py,
                      {static_cast<std::uint8_t>(r / n), static_cast<std::uint8_t>(g / n),
                       static_cast<std::uint8_t>(b / n)});
            }
        }
    }
    std::vector<std::uint8_t> bits = a.BottomUpBgr();
    const dorimo::PixelBuffer view{bits.data(), width, height, static_cast<int>(bits.size())};
    const dorimo::FontSpec font{.pixelHeight = 10 * scale};
    bool fits = true;
    for (int icon = 1; icon <= 12; ++icon) {
        const int column = (icon - 1) / 6, line = (icon - 1) % 6;
        const dorimo::Rect text{90 * scale * column + row + 2 * scale, row * line,
                                90 * scale - row - 2 * scale, row};
        const std::u16string_view description = kIcons[icon - 1].description;
        const auto extent = dorimo::MeasureText(description, font, dorimo::kTextSingleLine);
        if (!extent || extent->width > text.w) {
            std::fprintf(stderr, "DrawIconBar: the description of %s is %d pixels wide, over %d\n",
                         kIcons[icon - 1].caption, extent ? extent->width : -1, text.w);
            fits = false;
        }
        dorimo::DrawText(view, text, description, font, 0x282828,
                         dorimo::kTextVCentre | dorimo::kTextSingleLine);
    }
    if (!fits) return std::nullopt;
    return bits;
}

// The help pictures of one language.
struct HelpPictures {
    std::vector<std::uint8_t> narrow, wide;
};

std::optional<HelpPictures> DrawHelpPictures(const Artboard& icons) {
    auto narrow = DrawHelp(icons, 1);
    auto wide = DrawHelp(icons, 2);
    if (!narrow || !wide) return std::nullopt;
    return HelpPictures{std::move(*narrow), std::move(*wide)};
}

void WriteArray(std::FILE* f, const char* name, const std::vector<std::uint8_t>& bits) {
    std::fprintf(f, "const std::uint8_t %s[%zu] = {\n", name, bits.size());
    WriteByteArray(f, bits);
    std::fprintf(f, "};\n");
}

bool WriteSource(const char* path, const std::vector<std::uint8_t>& icons,
                 const HelpPictures& japanese, const HelpPictures& english) {
    std::FILE* f = std::fopen(path, "w");
    if (!f) return false;
    std::fprintf(f,
                 "// Generated by DrawIconBar; do not edit.\n"
                 "#include \"iconbar/IconBarArt.h\"\n\n"
                 "namespace dorimo {\nnamespace {\n");
    WriteArray(f, "kIcons", icons);
    WriteArray(f, "kNarrowHelp", japanese.narrow);
    WriteArray(f, "kWideHelp", japanese.wide);
    WriteArray(f, "kNarrowHelpEnglish", english.narrow);
    WriteArray(f, "kWideHelpEnglish", english.wide);
    std::fprintf(f,
                 "}  // namespace\n\n"
                 "std::span<const std::uint8_t> IconBarBits() { return kIcons; }\n"
                 "std::span<const std::uint8_t> IconHelpBits(bool wide, bool english) {\n"
                 "    if (english) {\n"
                 "        return wide ? std::span<const std::uint8_t>(kWideHelpEnglish)\n"
                 "                    : kNarrowHelpEnglish;\n"
                 "    }\n"
                 "    return wide ? std::span<const std::uint8_t>(kWideHelp) : kNarrowHelp;\n"
                 "}\n\n"
                 "}  // namespace dorimo\n");
    return std::fclose(f) == 0;
}

// The bottom-up bytes as a board again, for the .bmp file.
Artboard FromBottomUp(const std::vector<std::uint8_t>& bits, int width, int height) {
    Artboard a(width, height);
    const int stride = dorimo::StrideFor(width);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* p = bits.data() + (height - 1 - y) * stride;
        for (int x = 0; x < width; ++x) a.Set(x, y, {p[3 * x + 2], p[3 * x + 1], p[3 * x]});
    }
    return a;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 8) {
        std::fprintf(stderr,
                     "usage: DrawIconBar ENGLISH.mo OUT.cpp [ICONS.bmp NARROW.bmp WIDE.bmp "
                     "NARROW_EN.bmp WIDE_EN.bmp]\n");
        return 2;
    }
    const Artboard icons = DrawIcons();
    const auto japanese = DrawHelpPictures(icons);
    auto catalogue = dorimo::MessageCatalogue::Read(argv[1]);
    if (!catalogue) {
        std::fprintf(stderr, "DrawIconBar: cannot read the catalogue %s\n", argv[1]);
        return 1;
    }
    dorimo::ShowTextsFrom(std::make_unique<dorimo::MessageCatalogue>(std::move(*catalogue)));
    const auto english = DrawHelpPictures(icons);
    if (!japanese || !english) return 1;
    if (!WriteSource(argv[2], icons.BottomUpBgr(), *japanese, *english)) return 1;
    if (argc == 8 && (!WriteBmp(icons, argv[3]) ||
                      !WriteBmp(FromBottomUp(japanese->narrow, 180, 120), argv[4]) ||
                      !WriteBmp(FromBottomUp(japanese->wide, 360, 240), argv[5]) ||
                      !WriteBmp(FromBottomUp(english->narrow, 180, 120), argv[6]) ||
                      !WriteBmp(FromBottomUp(english->wide, 360, 240), argv[7]))) {
        return 1;
    }
    return 0;
}
