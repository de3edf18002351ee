#pragma once

#include "tools/DrawState.h"

namespace dorimo {

// The palette grid of the colour area: 20 cells a row, 10 × 9 pixels each, entry 0 at the top
// left. A pick is marked at the centre of its cell.
struct PaletteGrid {
    static constexpr int kCellWidth = 10;
    static constexpr int kCellHeight = 9;
    static constexpr int kCellsPerRow = 20;

    // The entry of the cell under (x, y) of the colour area.
    static constexpr int EntryAt(int x, int y) {
        return x / kCellWidth + kCellsPerRow * (y / kCellHeight);
    }
    static constexpr int CentreX(int entry) { return (entry % kCellsPerRow) * kCellWidth + 5; }
    static constexpr int CentreY(int entry) { return (entry / kCellsPerRow) * kCellHeight + 5; }
    static void Mark(ToolColour& colour, int entry) {
        colour.markX = CentreX(entry);
        colour.markY = CentreY(entry);
    }
};

}  // namespace dorimo
