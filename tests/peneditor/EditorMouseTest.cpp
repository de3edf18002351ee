/*
 * Drives the editor with presses, moves, releases and wheel messages and checks the state and the
 * pixels that follow. A press picks the drag mode from where it lands, moves carry on in that
 * mode, and the release acts once more before the mode returns to none. Tips and mode buttons are
 * instead chosen by where the release lands. Tests that need a certain paint value or mode first
 * go through the fixture's own clicks, so those clicks must work for the rest to mean anything.
 */
#include <array>

#include "EditorTestSupport.h"
#include "peneditor/EditorArt.h"

namespace dorimo::testing {
namespace {

// --- Painting cells and their labels.

struct LabelCase {
    int value;
    std::array<int, 3> digits;  // hundreds, tens, units; -1 where the label stays blank
};

class CellLabel : public EditorTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(CellLabel, PressPaintsTheCellAndLabelsIt) {
    const auto [value, digits] = GetParam();
    ChoosePaintValue(value);
    editor_.LeftButtonDown(20, 20);
    EXPECT_EQ(state().set.pattern[0].At(0, 0), value);
    EXPECT_TRUE(state().modified);
    EXPECT_EQ(state().dragMode, kDragPaintCells);

    const EditorArt art;
    // The label fills the top left 12 × 7 pixels of the cell's inside as three digits, each 4
    // wide, and the rest shows the cell's shade. For value 105 at dx = 5, digits[5 / 4] is 0, so
    // the colour comes from column 4 · 0 + 1 of the digit art.
    const auto expected = [&](int x, int y) -> COLORREF {
        const int dx = x - 11, dy = y - 11;
        // This must come before the digit lookup: dx runs up to 18, and 18 / 4 = 4 would index
        // past the three digits.
        if (dx >= 12 || dy >= 7) return Grey(255 - value);
        const int digit = digits[dx / 4];
        return digit < 0 ? kWhite : ReadPixel(art.digits.Surface(), 4 * digit + dx % 4, dy);
    };
    EXPECT_EQ(FirstWrongPixel(editor_.Screen(), {11, 11, 19, 19}, expected), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Values, CellLabel,
                         ::testing::Values(LabelCase{200, {2, 0, 0}}, LabelCase{5, {-1, -1, 5}},
                                           LabelCase{105, {1, 0, 5}}, LabelCase{50, {-1, 5, 0}},
                                           LabelCase{255, {2, 5, 5}}));

TEST_F(EditorTest, ACellOfZeroHasNoLabel) {
    ChooseMode(1);
    editor_.LeftButtonDown(200, 200);  // the centre cell of tip 0, 255 in the built-in set
    EXPECT_EQ(
        FirstWrongPixel(editor_.Screen(), {191, 191, 19, 19}, [](int, int) { return kWhite; }),
        std::nullopt);
}

TEST_F(EditorTest, EraserModePutsZeroAndStillCountsAsAChange) {
    ChooseMode(1);
    EXPECT_EQ(state().eraserMode, 1);
    // Switching the mode alone leaves the set unmodified; the press below is what counts as a
    // change.
    EXPECT_FALSE(state().modified);
    editor_.LeftButtonDown(200, 200);
    EXPECT_EQ(state().set.pattern[0].At(9, 9), 0);
    EXPECT_TRUE(state().modified);
    ChooseMode(0);
    // The paint value is still its starting 255, so going back to the pen restores the cell that
    // was erased.
    ClickCell(9, 9);
    EXPECT_EQ(state().set.pattern[0].At(9, 9), 255);
}

TEST_F(EditorTest, DraggingPaintsEveryCellPassedAndUpdatesThePaletteOnRelease) {
    ChoosePaintValue(100);
    editor_.LeftButtonDown(20, 20);
    // This pixel is cell (0, 0) in the preview of tip 0, which shows one pixel per cell. It must
    // keep its old colour during the drag and change on release.
    const COLORREF previewBefore = Pixel(431, 11);
    editor_.MouseMove(40, 20);
    editor_.MouseMove(60, 25);
    editor_.MouseMove(395, 25);  // outside the grid: nothing
    EXPECT_EQ(Pixel(431, 11), previewBefore);
    // The release paints too: x = 80 falls in column (80 - 10) / 20 = 3, which no move has
    // reached. Column 4 therefore has to stay 0.
    editor_.LeftButtonUp(80, 20);
    for (int col = 0; col < 4; ++col) EXPECT_EQ(state().set.pattern[0].At(0, col), 100) << col;
    EXPECT_EQ(state().set.pattern[0].At(0, 4), 0);
    EXPECT_NE(Pixel(431, 11), previewBefore);
    EXPECT_EQ(state().dragMode, kDragNone);
}

TEST_F(EditorTest, RightButtonClearsCellsWhileHeld) {
    editor_.RightButtonDown(200, 200);
    EXPECT_EQ(state().dragMode, kDragClearCells);
    EXPECT_TRUE(state().modified);
    editor_.MouseMove(220, 200);
    editor_.RightButtonUp(220, 200);
    EXPECT_EQ(state().set.pattern[0].At(9, 9), 0);
    EXPECT_EQ(state().dragMode, kDragNone);
}

// --- Sliders and the wheel.

struct SliderCase {
    int y;
    int value;
};

class PaintSlider : public EditorTest, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(PaintSlider, PressGivesTheValueAndMovesTheMarker) {
    const auto [y, value] = GetParam();
    editor_.LeftButtonDown(410, y);
    EXPECT_EQ(state().paintValue, value);
    EXPECT_EQ(state().dragMode, kDragPaintSlider);
    // The marker row is the inverse of what the slider shows there.
    const int marker = SliderMarkerRow(value);
    // The slider's first and last rows are black frame, so their inverse is white. Elsewhere the
    // shade is 10 per 16 rows: a marker on row 26 covers grey 10 and reads as 245.
    const int grey = marker == 10 || marker == 418 ? 0 : (10 * (marker - 10)) / 16;
    EXPECT_EQ(Pixel(405, marker), Grey(255 - grey));
}

// The value is 255 less 10 / 16 per row below row 10, so row 100 gives 255 - 900 / 16 = 199. Rows
// 6 and 424 lie just beyond the ends and are held to 255 and 0.
INSTANTIATE_TEST_SUITE_P(Positions, PaintSlider,
                         ::testing::Values(SliderCase{10, 255}, SliderCase{418, 0},
                                           SliderCase{26, 245}, SliderCase{6, 255},
                                           SliderCase{424, 0}, SliderCase{100, 199}));

TEST_F(EditorTest, SliderDragFollowsThePointerOnlyInsideItsBand) {
    editor_.LeftButtonDown(410, 100);
    editor_.MouseMove(410, 26);
    EXPECT_EQ(state().paintValue, 245);
    editor_.MouseMove(430, 200);  // beside the slider: ignored
    EXPECT_EQ(state().paintValue, 245);
    // The release sets the value from its own position, without a move to row 418 before it.
    editor_.LeftButtonUp(410, 418);
    EXPECT_EQ(state().paintValue, 0);
    editor_.MouseMove(410, 200);  // no button held any more
    EXPECT_EQ(state().paintValue, 0);
}

TEST_F(EditorTest, DensitySliderSetsThePreviewDensityNotThePaintValue) {
    editor_.LeftButtonDown(626, 26);
    EXPECT_EQ(state().previewDensity, 245);
    EXPECT_EQ(state().dragMode, kDragDensitySlider);
    editor_.MouseMove(626, 418);
    editor_.LeftButtonUp(626, 418);
    EXPECT_EQ(state().previewDensity, 0);
    EXPECT_EQ(state().paintValue, 255);
}

TEST_F(EditorTest, OneWheelMessageOf240GivesOneStep) {
    ChoosePaintValue(100);
    // One step is 10. A single message of 240 gives one step and leaves nothing in the total for a
    // later message.
    editor_.MouseWheel(240);
    EXPECT_EQ(state().paintValue, 110);
    EXPECT_EQ(state().wheelTotal, 0);
}

TEST_F(EditorTest, SmallWheelStepsAddUpAndTheValueStaysInRange) {
    ChoosePaintValue(5);
    // Half of the 120 needed for a step is kept in wheelTotal with its sign. The second half
    // completes the step and empties the total, and 5 - 10 is held at 0.
    editor_.MouseWheel(-60);
    EXPECT_EQ(state().paintValue, 5);
    EXPECT_EQ(state().wheelTotal, -60);
    editor_.MouseWheel(-60);
    EXPECT_EQ(state().paintValue, 0);
    EXPECT_EQ(state().wheelTotal, 0);
    ChoosePaintValue(250);
    editor_.MouseWheel(120);
    EXPECT_EQ(state().paintValue, 255);
}

// --- Choosing a tip and a mode.

TEST_F(EditorTest, ReleaseOverThePaletteChoosesATipWhereverThePressWas) {
    ChoosePaintValue(77);
    editor_.LeftButtonDown(626, 100);  // the density slider
    const int density = state().previewDensity;
    ChooseMode(1);
    editor_.LeftButtonDown(200, 200);                       // a press in the grid...
    // Tip 13 is column 5 of row 1 in a palette of eight boxes to a row, 22 pixels apart. The press
    // in the grid does not tie the release to the grid.
    editor_.LeftButtonUp(430 + 22 * 5 + 10, 10 + 22 + 10);  // ...released on tip 13
    EXPECT_EQ(state().currentTip, 13);
    EXPECT_EQ(state().paintValue, 77);
    EXPECT_EQ(state().previewDensity, density);
    EXPECT_EQ(state().eraserMode, 1);
    // The grid shows tip 13: a solid 7 × 7 square of 74 around the centre.
    EXPECT_EQ(Pixel(11 + 20 * 6 + 15, 11 + 20 * 6 + 15), Grey(255 - 74));
    // Cell (5, 5) is just outside the square, which covers cells 6 to 12. The offset of 15 keeps
    // both samples clear of the value label in a cell's top left corner.
    EXPECT_EQ(Pixel(11 + 20 * 5 + 15, 11 + 20 * 5 + 15), kWhite);
}

TEST_F(EditorTest, TheModeButtonChoosesOnReleaseOverTheButtons) {
    editor_.LeftButtonDown(370, 420);
    EXPECT_EQ(state().dragMode, kDragModeButtons);
    EXPECT_EQ(state().eraserMode, 0);
    editor_.LeftButtonUp(300, 420);  // released beside them: no choice
    EXPECT_EQ(state().eraserMode, 0);
    ChooseMode(1);
    EXPECT_EQ(state().eraserMode, 1);
}

TEST_F(EditorTest, DensityZeroWhitensThePreviewsButNotTheGrid) {
    editor_.LeftButtonDown(626, 418);
    editor_.LeftButtonUp(626, 418);
    ASSERT_EQ(state().previewDensity, 0);
    // Box borders lie every 22 pixels from (430, 10). The two rectangles below cover columns 1 to
    // 7 of all three rows and column 0 of the lower two, leaving out just tip 0's highlighted box.
    const auto insideBoxes = [](int x, int y) { return (x - 430) % 22 != 0 && (y - 10) % 22 != 0; };
    // Every box but the highlighted current one is plain white inside.
    EXPECT_EQ(FirstWrongPixel(editor_.Screen(), {452, 11, 154, 65},
                              [&](int x, int y) { return insideBoxes(x, y) ? kWhite : kBlack; }),
              std::nullopt);
    EXPECT_EQ(FirstWrongPixel(editor_.Screen(), {431, 33, 21, 43},
                              [&](int x, int y) { return insideBoxes(x, y) ? kWhite : kBlack; }),
              std::nullopt);
    EXPECT_EQ(Pixel(205, 205), kBlack);  // the centre cell of tip 0 is still 255
}

TEST_F(EditorTest, PreviewsBlendTheCellsAtTheDensity) {
    // Tip 13 is a solid square of 74; at density 255 its preview pixels are 255 - 74.
    EXPECT_EQ(Pixel(431 + 22 * 5 + 9, 11 + 22 + 9), Grey(255 - 74));
    editor_.LeftButtonDown(626, 100);  // density 199: 74 · 199 / 255 = 57
    // The pixel below depends on this density, so the test stops here if the slider gave another
    // one.
    ASSERT_EQ(state().previewDensity, 199);
    EXPECT_EQ(Pixel(431 + 22 * 5 + 9, 11 + 22 + 9), Grey(255 - 57));
}

}  // namespace
}  // namespace dorimo::testing
