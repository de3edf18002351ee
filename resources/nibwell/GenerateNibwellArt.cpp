// Draws the pen editor's bitmaps (the mode buttons labelled in Japanese and in English, and the
// digits) and writes them as a C++ source file that embeds their pixels (and, when asked, as .bmp
// files for looking at them):
//   nibwell_art_generator OUT.cpp [BUTTONS.bmp ENGLISH_BUTTONS.bmp DIGITS.bmp]

#include <cstdio>
#include <string_view>
#include <vector>

#include "Artboard.h"

namespace {

using artwork::Artboard;
using artwork::Rgb;

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kOutline{40, 40, 40};
constexpr Rgb kPencilBody{245, 190, 30};
constexpr Rgb kPencilWood{235, 200, 150};
constexpr Rgb kPencilEnd{225, 100, 120};
constexpr Rgb kEraserRubber{250, 250, 250};
constexpr Rgb kEraserSleeve{40, 90, 200};

using Glyph = std::vector<std::string_view>;  // rows of '#' (ink) and '.'

// --- Digits: 3 × 5 figures with a blank column and row around them, so that the labels in the
// grid stay apart from each other and from the grid lines.

const Glyph kDigitGlyphs[10] = {
    {"###", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", "###"},
    {"###", "..#", "###", "#..", "###"}, {"###", "..#", "###", "..#", "###"},
    {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "###"},
    {"###", "#..", "###", "#.#", "###"}, {"###", "..#", "..#", ".#.", ".#."},
    {"###", "#.#", "###", "#.#", "###"}, {"###", "#.#", "###", "..#", "###"},
};

Artboard DrawDigits() {
    Artboard board(40, 7);
    for (int d = 0; d < 10; ++d) board.Pattern(4 * d + 1, 1, kDigitGlyphs[d], kBlack);
    return board;
}

// --- Button labels: 9 × 10 katakana and kanji drawn by hand.

const Glyph kPe = {
    ".......#.", "......#.#", ".......#.", "..#......", ".#.#.....",
    "#...#....", ".....#...", "......#..", ".......#.", "........#",
};
const Glyph kN = {
    ".........", "#........", ".##......", "...#....#", ".......#.",
    "......#..", ".....#...", "....#....", "..##.....", "##.......",
};
const Glyph kShou = {
    "#....#...", ".#.#.#.#.", ".....#...", "#..#####.", ".#.#...#.",
    "...#####.", "..##...#.", ".#.#####.", "#..#...#.", "#.#...##.",
};
const Glyph kGo = {
    "......#.#", "......#.#", "######...", ".....#...", ".....#...",
    ".....#...", ".....#...", ".....#...", "######...", ".........",
};
const Glyph kMu = {
    "...##....", "...#.....", "..##.....", "..#......", ".##...#..",
    ".#.....#.", "##......#", "#########", ".........", ".........",
};

// The label along the bottom of a 40 × 40 button, centred.
void DrawLabel(Artboard& board, int buttonX, const std::vector<const Glyph*>& glyphs) {
    constexpr int kGlyphWidth = 9, kGap = 1, kTop = 27;
    const int width = int(glyphs.size()) * (kGlyphWidth + kGap) - kGap;
    int x = buttonX + (40 - width) / 2;
    for (const Glyph* glyph : glyphs) {
        board.Pattern(x, kTop, *glyph, kBlack);
        x += kGlyphWidth + kGap;
    }
}

// --- Drawings in the upper part of each button.

// A pencil lying from its point at the bottom left up to the top right.
void DrawPencil(Artboard& board, int x) {
    const double pointX = x + 7, pointY = 22, endX = x + 32, endY = 4;
    const double bodyX = x + 12.5, bodyY = 18;  // where the sharpened wood meets the paint
    board.Line(bodyX, bodyY, endX, endY, 8, kOutline);
    board.Line(bodyX, bodyY, endX, endY, 6, kPencilBody);
    board.Line(endX - 3.5, endY + 2.5, endX, endY, 6, kPencilEnd);
    board.Triangle(pointX, pointY, bodyX - 2.5, bodyY - 3.5, bodyX + 2.5, bodyY + 3.5, kOutline);
    board.Triangle(pointX + 1.2, pointY - 0.9, bodyX - 1.5, bodyY - 2.2, bodyX + 1.5, bodyY + 2.2,
                   kPencilWood);
    board.Disc(pointX + 0.8, pointY - 0.6, 1.4, kBlack);
}

// A block eraser in its paper sleeve, tilted a little.
void DrawEraser(Artboard& board, int x) {
    const double leftX = x + 8, leftY = 17, rightX = x + 32, rightY = 9;
    board.Line(leftX, leftY, rightX, rightY, 13, kOutline);
    board.Line(leftX, leftY, rightX, rightY, 11, kEraserRubber);
    board.Line(leftX + 9, leftY - 3, rightX, rightY, 11, kEraserSleeve);
}

// The two buttons with their labels in Japanese ("ペン", "消ゴム") or in English.
Artboard DrawModeButtons(bool english) {
    Artboard board(80, 40);
    board.Button(0, 0, 40, 40);
    DrawPencil(board, 0);
    board.Button(40, 0, 40, 40);
    DrawEraser(board, 40);
    if (english) {
        board.TextCentred(0, 40, 29, "PEN", kBlack);
        board.TextCentred(40, 40, 29, "ERASE", kBlack);
    } else {
        DrawLabel(board, 0, {&kPe, &kN});
        DrawLabel(board, 40, {&kShou, &kGo, &kMu});
    }
    return board;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 5) {
        std::fprintf(stderr,
                     "usage: nibwell_art_generator OUT.cpp [BUTTONS.bmp ENGLISH_BUTTONS.bmp "
                     "DIGITS.bmp]\n");
        return 2;
    }
    const Artboard buttons = DrawModeButtons(false);
    const Artboard englishButtons = DrawModeButtons(true);
    const Artboard digits = DrawDigits();
    const artwork::NamedBoard boards[] = {
        {"ModeButtons", &buttons}, {"EnglishModeButtons", &englishButtons}, {"Digits", &digits}};
    if (!artwork::WriteBitmapSource(argv[1], "nibwell_art_generator", "nibwell/NibwellArt.h",
                                    "dorimo::nibwellart", boards)) {
        return 1;
    }
    if (argc == 5 && !(WriteBmp(buttons, argv[2]) && WriteBmp(englishButtons, argv[3]) &&
                       WriteBmp(digits, argv[4]))) {
        return 1;
    }
    return 0;
}
