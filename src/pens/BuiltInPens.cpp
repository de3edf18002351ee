/*
 * Builds the 24 built-in pen tips on first use and hands out the same constant set from then on.
 * Each tip is put together from listed dots, filled squares and round shapes with interpolated
 * values. These helpers overwrite cells, so where a tip uses several of them the order of the
 * calls decides the result.
 */
#include <cmath>
#include <initializer_list>
#include <span>

#include "pens/PenTips.h"

namespace dorimo {
namespace {

constexpr int kCentre = PenTip::kCentre;

struct Dot {
    int row;
    int col;
    std::uint8_t value;
};

// Touches only the listed cells, which lets it refine a shape laid down before. Rows and columns
// count from the grid's top-left corner, not from the centre.
void PutDots(PenTip& tip, std::initializer_list<Dot> dots) {
    for (const Dot& dot : dots) tip.At(dot.row, dot.col) = dot.value;
}

// The side is 2 * radius + 1 cells, so radius 1 fills 3 × 3 and radius 5 fills 11 × 11.
void PutSquare(PenTip& tip, int radius, std::uint8_t value) {
    for (int row = kCentre - radius; row <= kCentre + radius; ++row) {
        for (int col = kCentre - radius; col <= kCentre + radius; ++col) tip.At(row, col) = value;
    }
}

// A round tip: every cell within radius + 1/2 of the centre, its value interpolated by distance
// between the ring values (outermost ring first, the centre last), so the edge falls off smoothly.
void PutRound(PenTip& tip, std::initializer_list<int> ringsOutsideIn) {
    // The span only views the list's array, which lives until the calling statement ends.
    const std::span<const int> rings(ringsOutsideIn.begin(), ringsOutsideIn.size());
    // The number of rings sets the size: four values mean radius 3. An empty list would give -1,
    // and the loops would not run.
    const int radius = static_cast<int>(rings.size()) - 1;
    const auto valueAt = [&](int distance) { return rings[radius - distance]; };
    for (int dr = -radius; dr <= radius; ++dr) {
        for (int dc = -radius; dc <= radius; ++dc) {
            // Compares squares in whole numbers, avoiding a root: for radius 2 the limit is 25, so
            // offset (2, 1) with 4 * 5 = 20 stays and the corner (2, 2) with 32 is left out.
            if (4 * (dr * dr + dc * dc) > (2 * radius + 1) * (2 * radius + 1)) continue;
            const double distance = std::sqrt(double(dr * dr + dc * dc));
            const int inner = static_cast<int>(distance);
            double value = valueAt(std::min(inner, radius));
            // Cells between the outermost ring and radius + 1/2 have no next ring to blend with
            // and take the ring's value as it is; asking for distance radius + 1 would read index
            // -1.
            if (inner < radius) {
                // With rings 35, 45, 65, 75, offset (1, 1) lies at distance 1.414, between 65 and
                // 45: 65 + 0.414 * (45 - 65) = 56.7, stored as 57.
                value += (distance - inner) * (valueAt(inner + 1) - valueAt(inner));
            }
            tip.At(kCentre + dr, kCentre + dc) = static_cast<std::uint8_t>(std::lround(value));
        }
    }
}

pattern_set MakeBuiltInSet() {
    pattern_set set{};
    PenTip* tip = set.pattern;

    PutDots(tip[0], {{9, 9, 255}});
    // Two cells cannot be centred on a grid of 19, so this 2 × 2 tip takes the centre cell and its
    // neighbours to the right and below.
    PutDots(tip[1], {{9, 9, 127}, {9, 10, 127}, {10, 9, 127}, {10, 10, 98}});
    PutSquare(tip[2], 1, 31);
    // Must follow the square: it replaces the centre and the four edge cells, leaving 31 in the
    // corners.
    PutDots(tip[2], {{8, 9, 95}, {9, 8, 95}, {9, 10, 95}, {10, 9, 95}, {9, 9, 120}});
    // A diamond of 13 cells, those at most two steps from the centre when counted along rows and
    // columns.
    PutDots(tip[3], {{7, 9, 45},
                     {8, 8, 63},
                     {8, 9, 63},
                     {8, 10, 63},
                     {9, 7, 45},
                     {9, 8, 63},
                     {9, 9, 85},
                     {9, 10, 63},
                     {9, 11, 45},
                     {10, 8, 63},
                     {10, 9, 63},
                     {10, 10, 63},
                     {11, 9, 45}});
    // Rounded 5 × 5: the outer ring, the inner ring stronger on its edges than at its corners.
    PutRound(tip[4], {45, 45, 45});
    // Each layer covers part of the one before: 21 cells of 45, then the inner 3 × 3 at 55, then
    // its edges at 65 and its centre at 85.
    PutSquare(tip[4], 1, 55);
    PutDots(tip[4], {{8, 9, 65}, {9, 8, 65}, {9, 10, 65}, {10, 9, 65}, {9, 9, 85}});
    // From here to tip 10 each list has one more value than the last, so the radius grows from 3
    // to 8; the widest tip spans 17 of the 19 cells.
    PutRound(tip[5], {35, 45, 65, 75});
    PutRound(tip[6], {21, 29, 46, 50, 64});
    PutRound(tip[7], {22, 32, 42, 52, 62, 72});
    PutRound(tip[8], {20, 25, 28, 38, 48, 58, 68});
    PutRound(tip[9], {20, 25, 30, 35, 40, 50, 60, 70});
    PutRound(tip[10], {12, 17, 20, 26, 38, 45, 55, 60, 65});
    PutSquare(tip[11], 1, 74);
    PutSquare(tip[12], 2, 74);
    PutSquare(tip[13], 3, 74);
    PutSquare(tip[14], 4, 54);
    PutSquare(tip[15], 5, 54);

    // Sprays: dots laid along a sunflower spiral, so they spread evenly without a pattern, the
    // strongest nearest the centre.
    PutDots(tip[16], {{7, 9, 75}, {9, 10, 75}, {10, 8, 75}});
    PutDots(tip[17], {{7, 10, 43}, {8, 7, 43}, {11, 8, 43}, {10, 11, 43}, {9, 9, 53}});
    PutDots(tip[18], {{6, 9, 29},
                      {7, 12, 29},
                      {8, 6, 29},
                      {8, 8, 43},
                      {8, 10, 43},
                      {9, 11, 43},
                      {11, 7, 43},
                      {11, 9, 43},
                      {12, 11, 29},
                      {13, 8, 29}});
    PutDots(tip[19], {{4, 9, 15},
                      {5, 8, 29},
                      {5, 11, 29},
                      {5, 14, 15},
                      {6, 5, 29},
                      {7, 10, 48},
                      {8, 3, 15},
                      {8, 6, 48},
                      {8, 12, 48},
                      {9, 10, 48},
                      {9, 14, 15},
                      {10, 5, 29},
                      {10, 8, 48},
                      {11, 10, 48},
                      {11, 13, 29},
                      {12, 8, 48},
                      {13, 5, 15},
                      {13, 13, 15},
                      {14, 10, 29}});
    PutDots(tip[20], {{4, 10, 15},
                      {6, 6, 29},
                      {6, 8, 55},
                      {6, 12, 29},
                      {6, 14, 15},
                      {8, 3, 15},
                      {8, 7, 55},
                      {8, 11, 55},
                      {9, 14, 29},
                      {10, 5, 29},
                      {10, 9, 55},
                      {11, 12, 55},
                      {12, 5, 15},
                      {12, 8, 55},
                      {13, 9, 29},
                      {13, 12, 15}});
    PutDots(tip[21], {{3, 9, 15},
                      {5, 8, 41},
                      {5, 12, 23},
                      {5, 14, 15},
                      {6, 5, 23},
                      {7, 9, 55},
                      {7, 12, 55},
                      {8, 2, 15},
                      {8, 6, 55},
                      {8, 15, 23},
                      {10, 4, 41},
                      {10, 8, 55},
                      {11, 10, 55},
                      {11, 13, 41},
                      {13, 8, 41},
                      {14, 5, 23},
                      {14, 10, 23},
                      {14, 13, 15}});
    // Fewer but stronger dots than the sprays beside it: 14 of up to 79, against 18 of up to 55
    // and 28 of up to 52.
    PutDots(tip[22], {{3, 7, 31},
                      {4, 10, 70},
                      {6, 7, 79},
                      {7, 4, 70},
                      {7, 11, 79},
                      {7, 14, 70},
                      {9, 8, 79},
                      {10, 2, 31},
                      {10, 13, 79},
                      {11, 5, 70},
                      {12, 9, 79},
                      {12, 15, 31},
                      {14, 6, 31},
                      {14, 11, 70}});
    PutDots(tip[23],
            {{2, 13, 15}, {3, 6, 15},   {3, 10, 20},  {5, 2, 15},   {5, 5, 34},  {5, 8, 34},
             {5, 12, 34}, {6, 10, 52},  {6, 15, 20},  {7, 6, 52},   {8, 3, 20},  {8, 8, 52},
             {8, 13, 52}, {8, 17, 15},  {9, 15, 20},  {10, 4, 34},  {10, 7, 52}, {10, 11, 52},
             {11, 2, 15}, {12, 10, 52}, {12, 13, 34}, {12, 16, 15}, {13, 4, 20}, {13, 7, 34},
             {14, 9, 34}, {14, 13, 20}, {16, 7, 20},  {16, 11, 15}});

    // Runs once every cell is in place, so code that fills further cells belongs above it.
    RecomputeWidths(set);
    return set;
}

}  // namespace

// The set is built during the first call, and later calls return the same object. EditorState
// copies it, so editing never changes the built-in tips.
const pattern_set& BuiltInPatternSet() {
    static const pattern_set builtIn = MakeBuiltInSet();
    return builtIn;
}

}  // namespace dorimo
