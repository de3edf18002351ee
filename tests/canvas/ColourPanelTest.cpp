/*
 * Drives a CanvasToolbar by key and pointer calls and checks the pen and eraser colours it keeps
 * in its state. A test calls Open first, which builds the picture, sets up the toolbar and opens
 * the colour tab; only then do taps and colour keys mean what the tests expect. A palette count of
 * 0 gives the full-colour behaviour with shade steps, while a larger count limits both tapping and
 * stepping to the used entries.
 */
#include "canvas/ColourPanel.h"

#include <gtest/gtest.h>

#include "canvas/CanvasToolbar.h"
#include "picture/PictureFixtures.h"

namespace dorimo {
namespace {

using R = ActionResult;

class ColourPanelTest : public ::testing::Test {
  protected:
    void Open(int paletteCount) {
        testing::MakePicture(picture, 20, 20);
        for (int i = 0; i < paletteCount; ++i) {
            // The cast wraps red at 256: entry 89 gets 890 - 768 = 122 and entry 99 gets 222, so
            // the entries compared after a tap still differ.
            picture.palette[i] = {static_cast<std::uint8_t>(i * 10), 20, 30};
        }
        // Must follow the loop, which would otherwise overwrite it with {70, 20, 30}.
        picture.palette[7] = {250, 250, 250};  // the lightest entry
        picture.paletteCount = paletteCount;
        toolbar.SetCanvas(picture, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(toolbar.Init(240, 294, true, true));
        toolbar.SetPicture(&picture.palette, picture.paletteCount);
        toolbar.KeyUp(KeyAction::ColourMenu);  // the colour tab, open
    }
    const DrawState& State() { return toolbar.state(); }
    // A tap on the colour area at colour-area point (x, y).
    void Pick(int x, int y) {
        // The colour area starts 40 to the right of and 5 below the toolbar's corner. Down and up
        // at the same point make a tap, not a drag.
        const Rect e = toolbar.Area();
        toolbar.PointerDown(e.x + 40 + x, e.y + 5 + y);
        toolbar.PointerUp(e.x + 40 + x, e.y + 5 + y);
    }

    Picture picture;
    CanvasToolbar toolbar;
};

TEST_F(ColourPanelTest, AFullColourPictureStartsWithABlackPenAndAWhiteEraser) {
    Open(0);
    EXPECT_EQ(State().pen.colour, 0u);
    EXPECT_EQ(State().eraser.colour, 0xFFFFFFu);
    EXPECT_EQ(State().eraser.markX, 1);
    EXPECT_EQ(State().eraser.markY, 1);
}

TEST_F(ColourPanelTest, APalettePictureStartsWithEntryZeroAndTheLightestEntry) {
    Open(20);
    EXPECT_EQ(State().pen.colour, picture.PaletteColour(0));
    EXPECT_EQ(State().eraser.colour, picture.PaletteColour(7));
    // Entries lie in cells of 10 pixels, 20 to a row, and the mark sits in the cell's middle: 7 ×
    // 10 + 5 = 75.
    EXPECT_EQ(State().eraser.markX, 75);
    EXPECT_EQ(State().eraser.markY, 5);
    EXPECT_EQ(ReadPixel(toolbar.Image(), 35, 770 + 4), picture.PaletteColour(3));
}

TEST_F(ColourPanelTest, PickingTakesTheAreaColourAndMovesTheMark) {
    Open(0);
    Pick(100, 60);
    EXPECT_EQ(State().pen.colour, ReadPixel(toolbar.Image(), 100, 770 + 60));
    EXPECT_EQ(State().pen.base, State().pen.colour);
    EXPECT_EQ(State().pen.markX, 100);
    EXPECT_EQ(State().pen.markY, 60);
    EXPECT_EQ(toolbar.Request().count, 4);
}

TEST_F(ColourPanelTest, OnAPalettePictureOnlyUsedEntriesCanBePicked) {
    Open(100);
    Pick(95, 40);  // entry 9 + 4 × 20 = 89
    EXPECT_EQ(State().pen.colour, picture.PaletteColour(89));
    Pick(5, 50);  // entry 100: past the last
    EXPECT_EQ(State().pen.colour, picture.PaletteColour(89));
    Pick(195, 40);  // entry 99
    EXPECT_EQ(State().pen.colour, picture.PaletteColour(99));
}

TEST_F(ColourPanelTest, ShadeStepsReachWhiteAndBlack) {
    Open(0);
    for (int i = 0; i < 5; ++i) toolbar.KeyDown(KeyAction::NextColour);
    EXPECT_EQ(State().pen.colour, MakeColour(127, 127, 127));
    // From shade 5, ten more steps would give 15; the shade stops at 10.
    for (int i = 0; i < 10; ++i) toolbar.KeyDown(KeyAction::NextColour);
    EXPECT_EQ(State().pen.shade, 10);
    EXPECT_EQ(State().pen.colour, 0xFFFFFFu);
    for (int i = 0; i < 20; ++i) toolbar.KeyDown(KeyAction::PreviousColour);
    EXPECT_EQ(State().pen.shade, -10);
    EXPECT_EQ(State().pen.colour, 0u);
}

TEST_F(ColourPanelTest, PaletteStepsWrapAroundTheUsedEntries) {
    Open(20);
    toolbar.KeyDown(KeyAction::PreviousColour);
    // One step back from entry 0 goes to the last used entry, 20 - 1, not to the end of the
    // palette array.
    EXPECT_EQ(State().pen.colour, picture.PaletteColour(19));
    toolbar.KeyDown(KeyAction::NextColour);
    EXPECT_EQ(State().pen.colour, picture.PaletteColour(0));
    toolbar.KeyDown(KeyAction::NextColour);
    EXPECT_EQ(State().pen.colour, picture.PaletteColour(1));
}

TEST_F(ColourPanelTest, TheEraserHasItsOwnColourAndMark) {
    Open(0);
    toolbar.KeyUp(KeyAction::EraserToggle);  // the eraser
    Pick(30, 30);
    EXPECT_EQ(State().eraser.markX, 30);
    // The pen keeps its starting mark, since the tap moved only the eraser's.
    EXPECT_EQ(State().pen.markX, 5);
    EXPECT_EQ(State().pen.colour, 0u);
}

}  // namespace
}  // namespace dorimo
