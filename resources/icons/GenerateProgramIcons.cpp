// Draws the programs' icons and writes them as a C++ source file that embeds their pixels (and,
// when asked, as .bmp files for looking at them):
//   program_icons_generator OUT.cpp [DORIMO.bmp NIBWELL.bmp]

#include <cmath>
#include <cstdio>
#include <vector>

#include "Artboard.h"
#include "icons/ProgramIcons.h"

namespace {

using artwork::Artboard;
using artwork::Rgb;

constexpr int kDorimoSize = dorimo::icons::kDorimoIconSize;
constexpr int kSize = dorimo::icons::kNibwellIconSize;
constexpr Rgb kTile{58, 92, 160};
constexpr Rgb kTileEdge{36, 60, 110};
constexpr Rgb kPaper{250, 250, 246};
constexpr Rgb kRed{200, 50, 50};
constexpr Rgb kGreen{40, 150, 70};
constexpr Rgb kGold{220, 170, 60};
constexpr Rgb kGridLine{200, 200, 200};
constexpr Rgb kCellInk{30, 30, 30};

void Tile(Artboard& board) {
    board.Fill(0, 0, kSize, kSize, kTile);
    board.Frame(0, 0, kSize, kSize, kTileEdge);
}

// A picture card with a landscape and a red stroke, and a pen drawing it.
Artboard DrawDorimo() {
    Artboard a(kDorimoSize, kDorimoSize);
    a.Fill(4, 7, 34, 36, artwork::kWhite);
    a.Frame(4, 7, 34, 36, artwork::kFrame);
    a.Fill(7, 10, 28, 20, {200, 225, 250});
    a.Triangle(7, 30, 16, 20, 24, 30, kGreen);
    a.Triangle(16, 30, 27, 18, 35, 30, kGreen);
    a.Disc(29, 14.5, 2.5, kGold);
    a.Line(9, 37, 16, 34, 2, kRed);
    a.Line(16, 34, 25, 37, 2, kRed);
    // The pen, from the upper right down to its point at the stroke's end.
    a.Line(43, 14, 30, 33, 6, artwork::kInk);
    a.Line(43, 14, 30, 33, 3.6, kGold);
    a.Triangle(26.5, 38.5, 28, 31.5, 32.5, 34.5, artwork::kInk);
    return a;
}

Artboard DrawNibwell() {
    Artboard board(kSize, kSize);
    Tile(board);
    constexpr int kCells = 9, kCell = 5, kLeft = 9, kTop = 9;
    board.Fill(kLeft, kTop, kCells * kCell + 1, kCells * kCell + 1, kPaper);
    // A round tip: cells darker towards the centre.
    for (int cy = 0; cy < kCells; ++cy) {
        for (int cx = 0; cx < kCells; ++cx) {
            const double d = std::hypot(cx - 4.0, cy - 4.0) / 4.5;
            if (d >= 1) continue;
            const double weight = 1 - d * d;
            const auto shade = static_cast<std::uint8_t>(250 - weight * (250 - kCellInk.r));
            board.Fill(kLeft + cx * kCell, kTop + cy * kCell, kCell, kCell, {shade, shade, shade});
        }
    }
    for (int i = 0; i <= kCells; ++i) {
        board.Fill(kLeft + i * kCell, kTop, 1, kCells * kCell + 1, kGridLine);
        board.Fill(kLeft, kTop + i * kCell, kCells * kCell + 1, 1, kGridLine);
    }
    return board;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: program_icons_generator OUT.cpp [DORIMO.bmp NIBWELL.bmp]\n");
        return 2;
    }
    const Artboard dorimo = DrawDorimo();
    const Artboard nibwell = DrawNibwell();
    const artwork::NamedBoard boards[] = {{"DorimoIcon", &dorimo}, {"NibwellIcon", &nibwell}};
    if (!artwork::WriteBitmapSource(argv[1], "program_icons_generator", "icons/ProgramIcons.h",
                                    "dorimo::icons", boards)) {
        return 1;
    }
    if (argc == 4 && !(WriteBmp(dorimo, argv[2]) && WriteBmp(nibwell, argv[3]))) return 1;
    return 0;
}
