/*
 * Exercises the toolbar without a dialog or window: first how pointer and key events change its
 * state, rectangle and result codes, then which pixels Compose puts over a grey back buffer. Open
 * links a small picture, an undo history and the toolbar, and leaves the history out for a picture
 * that cannot be edited. The toolbar is either a strip of 40 × 120 or an open panel of 240 × 160
 * that starts 40 pixels above the strip, so the same cell has different offsets in the two forms
 * and tests read the area again once the panel opens. Pointer offsets are taken from that
 * rectangle, not from the view.
 */
#include "canvas/CanvasToolbar.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "picture/PictureFixtures.h"

namespace dorimo {
namespace {

using R = ActionResult;

class ToolbarTest : public ::testing::Test {
  protected:
    // Width and height are the view's; the picture is 64 × 48 throughout. Without editing, the
    // history pointer is null and both flags to Init are false.
    void Open(int width, int height, bool editable) {
        testing::MakePicture(picture, 64, 48, 0x336699);
        if (editable) {
            ASSERT_TRUE(history.Start());
        }
        toolbar.SetCanvas(picture, editable ? &history : nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(toolbar.Init(width, height, editable, editable));
        toolbar.SetPicture(&picture.palette, picture.paletteCount);
    }
    // A tap from (x, y) dragged to (toX, toY).
    R Drag(int x, int y, int toX, int toY) {
        // With both points equal this is a plain tap, as the move covers no distance.
        toolbar.PointerDown(x, y);
        toolbar.PointerMove(toX, toY);
        return toolbar.PointerUp(toX, toY);
    }
    // A drag of the toolbar: past the threshold first, then by (dx, dy).
    void DragToolbarBy(int x, int y, int dx, int dy) {
        toolbar.PointerDown(x, y);
        // Seven pixels are the least that count as a drag. This move only starts it; the toolbar
        // follows from here on, so its total shift is (dx, dy) before it is kept inside the view.
        toolbar.PointerMove(x + 7, y);
        toolbar.PointerMove(x + 7 + dx, y + dy);
        toolbar.PointerUp(x + 7 + dx, y + dy);
    }
    // Zooming in runs through the six zooms and back to 1, so six presses reach any of them.
    void SetZoomByKeys(int zoom) {
        for (int press = 0; press < 6 && toolbar.state().zoom != zoom; ++press)
            toolbar.KeyUp(KeyAction::ZoomIn);
        ASSERT_EQ(toolbar.state().zoom, zoom);
    }
    Rect Strip() const { return toolbar.Area(); }

    Picture picture;
    // Built from `picture`, so it must be declared after it. The toolbar receives pointers to both
    // and comes last, which also destroys it first.
    UndoHistory history{picture};
    CanvasToolbar toolbar;
};

TEST_F(ToolbarTest, OpensCollapsedOnTheViewTool) {
    Open(240, 294, true);
    const DrawState& s = toolbar.state();
    EXPECT_EQ(s.zoom, 1);
    EXPECT_EQ(s.tool, kToolView);
    EXPECT_EQ(s.tab, kTabTool);
    EXPECT_EQ(s.pen.colour, 0u);
    EXPECT_EQ(s.eraser.colour, 0xFFFFFFu);
    EXPECT_EQ(s.modified, 0);
    EXPECT_EQ(s.undoAvailable, 0);
    // The row matches a centred open panel: (294 − 160) / 2 = 67, and the strip begins 40 below
    // the panel's top, at 107.
    EXPECT_EQ(toolbar.Area(), (Rect{0, 107, 40, 120}));
}

TEST_F(ToolbarTest, APictureThatCannotBeEditedShowsTheColourTab) {
    Open(240, 294, false);
    EXPECT_EQ(toolbar.state().tab, kTabColour);
    EXPECT_EQ(toolbar.state().editable, 0);
}

// Drags that start on the zoom cell at 8:1, by their moves (y relative to the strip's top), and
// the zoom they leave.
TEST_F(ToolbarTest, ZoomDragsHalveDownwardsAndDoubleUpwards) {
    // The pen goes down at 60. A move to 105 is 45 down and gives 8 → 4 → 2; a move to −70 is 130
    // up and gives 8 → 16 → 32. The zoom follows the distance from the start rather than adding up
    // moves, so returning to 62 restores 8.
    const struct {
        const char* name;
        std::vector<int> moves;  // the last is where the pen lifts
        int zoom;
    } cases[] = {
        {"45 pixels down halve twice", {105}, 2},
        {"back inside the cell keeps the zoom", {105, 62}, 8},
        {"130 pixels up double up to 32", {-70}, 32},
    };
    for (const auto& c : cases) {
        Open(240, 294, true);
        SetZoomByKeys(8);
        const int top = Strip().y;
        toolbar.PointerDown(20, top + 60);
        for (int y : c.moves) toolbar.PointerMove(20, top + y);
        // The second case ends at the zoom it began with and still reports ZoomChanged.
        EXPECT_EQ(toolbar.PointerUp(20, top + c.moves.back()), R::ZoomChanged) << c.name;
        EXPECT_EQ(toolbar.state().zoom, c.zoom) << c.name;
        // The zoom before the whole drag, not one of the steps passed on the way.
        EXPECT_EQ(toolbar.ZoomBeforeChange(), ZoomStep{8}) << c.name;
        EXPECT_EQ(toolbar.state().expanded, 0) << c.name;  // a drag never opens the panel
    }
}

TEST_F(ToolbarTest, TapOnTheZoomCellOpensAndClosesThePanel) {
    Open(240, 294, true);
    const Rect s = Strip();
    EXPECT_EQ(Drag(20, s.y + 60, 20, s.y + 60), R::RefreshRects);
    EXPECT_EQ(toolbar.state().expanded, 1);
    // The refresh covers the whole panel that has just opened, not only the strip.
    EXPECT_EQ(toolbar.Request().rects[0], (Rect{0, s.y - 40, 240, 160}));
    const Rect e = toolbar.Area();
    // The zoom cell again: 60 on the strip is 100 in the open panel, which starts 40 higher.
    Drag(20, e.y + 100, 20, e.y + 100);
    EXPECT_EQ(toolbar.state().expanded, 0);
}

TEST_F(ToolbarTest, SixPixelsFromTheToolCellIsATapSevenMoveTheToolbar) {
    Open(240, 294, true);
    const Rect s = Strip();
    Drag(20, s.y + 20, 26, s.y + 20);
    EXPECT_EQ(toolbar.state().tool, kToolPen);
    EXPECT_EQ(toolbar.Area(), s);

    toolbar.PointerDown(20, s.y + 20);
    toolbar.PointerMove(20, s.y + 27);  // becomes a drag, nothing moves yet
    EXPECT_EQ(toolbar.PointerMove(30, s.y + 37), R::RefreshRects);
    toolbar.PointerUp(30, s.y + 37);
    // Still the pen from the tap before: releasing a drag does not select the next tool.
    EXPECT_EQ(toolbar.state().tool, kToolPen);
    // Only the second move counts: from (20, 27) to (30, 37) is 10 each way.
    EXPECT_EQ(toolbar.Area(), (Rect{10, s.y + 10, 40, 120}));
}

TEST_F(ToolbarTest, KeyZoomWrapsAround) {
    Open(240, 294, true);
    SetZoomByKeys(32);
    EXPECT_EQ(toolbar.KeyUp(KeyAction::ZoomIn), R::ZoomChanged);
    EXPECT_EQ(toolbar.state().zoom, 1);
    EXPECT_EQ(toolbar.KeyUp(KeyAction::ZoomOut), R::ZoomChanged);
    EXPECT_EQ(toolbar.state().zoom, 32);
    EXPECT_EQ(toolbar.ZoomBeforeChange(), kOneToOne);
}

TEST_F(ToolbarTest, NeverLeavesTheViewAndOpensInsideNearTheRightEdge) {
    Open(480, 640, true);
    const Rect s = Strip();
    DragToolbarBy(20, s.y + 20, 900, 0);
    // The right edge stops it at 480 − 40 = 440.
    EXPECT_EQ(toolbar.Area(), (Rect{440, s.y, 40, 120}));
    Drag(460, s.y + 40, 460, s.y + 40);  // a tap on a cell border opens the panel
    ASSERT_EQ(toolbar.state().expanded, 1);
    // At x = 440 the 240-wide panel would reach past the view, so it opens at 480 − 240 = 240.
    EXPECT_EQ(toolbar.Area(), (Rect{240, s.y - 40, 240, 160}));
    DragToolbarBy(250, s.y + 20, -900, -900);
    EXPECT_EQ(toolbar.Area(), (Rect{0, 0, 240, 160}));
}

TEST_F(ToolbarTest, ShrinkingTheViewPullsTheToolbarIn) {
    Open(480, 640, true);
    const Rect s = Strip();
    DragToolbarBy(20, s.y + 20, 900, 900);
    toolbar.SetViewSize(240, 320);
    // The drag left the strip in the bottom right corner of the large view. In the smaller one the
    // corner is at 240 − 40 = 200 and 320 − 120 = 200.
    EXPECT_EQ(toolbar.Area(), (Rect{200, 200, 40, 120}));
}

TEST_F(ToolbarTest, PicturesThatCannotBeEditedIgnoreToolKeysButZoom) {
    Open(240, 294, false);
    using enum KeyAction;
    for (KeyAction action : {Save, Undo, NextTool, PreviousTool, EraserToggle, ViewToggle, FileMenu,
                             ToolMenu, ColourMenu}) {
        EXPECT_EQ(toolbar.KeyUp(action), R::NotHandled) << "action " << int(action);
    }
    for (KeyAction action : {NextItem, PreviousItem, ToolA, ToolB}) {
        EXPECT_EQ(toolbar.KeyDown(action), R::NotHandled) << "action " << int(action);
    }
    EXPECT_EQ(toolbar.state().tool, kToolView);
    EXPECT_EQ(toolbar.state().expanded, 0);
    EXPECT_EQ(toolbar.KeyUp(KeyAction::ZoomIn), R::ZoomChanged);
    EXPECT_EQ(toolbar.state().zoom, 2);
    // Preview lasts while its key is down, and works without editing just as zoom does.
    EXPECT_EQ(toolbar.KeyDown(KeyAction::Preview), R::RefreshAll);
    EXPECT_EQ(toolbar.state().preview, 1);
    EXPECT_EQ(toolbar.KeyUp(KeyAction::Preview), R::RefreshAll);
    EXPECT_EQ(toolbar.state().preview, 0);
    // The tool cell does nothing either.
    const Rect s = Strip();
    Drag(20, s.y + 20, 20, s.y + 20);
    EXPECT_EQ(toolbar.state().tool, kToolView);
}

TEST_F(ToolbarTest, ToolKeysStepAndToggle) {
    Open(240, 294, true);
    struct Step {
        KeyAction action;
        int tool;
    };
    using enum KeyAction;
    // Each row continues from the one before, so their order matters. NextTool runs view, pen,
    // eraser, fill and back to view, and PreviousTool runs the other way. A toggle switches to its
    // tool and, pressed again, returns to the tool it interrupted: fill → eraser → fill, then fill
    // → view → fill.
    const Step steps[] = {
        {NextTool, kToolPen},      {NextTool, kToolEraser},     {PreviousTool, kToolPen},
        {PreviousTool, kToolView}, {PreviousTool, kToolFill},   {EraserToggle, kToolEraser},
        {EraserToggle, kToolFill}, {ViewToggle, kToolView},     {ViewToggle, kToolFill},
        {NextTool, kToolView},     {EraserToggle, kToolEraser}, {ViewToggle, kToolView},
        {ViewToggle, kToolEraser}};
    for (const Step& step : steps) {
        EXPECT_EQ(toolbar.KeyUp(step.action), R::RefreshRects);
        EXPECT_EQ(toolbar.state().tool, step.tool) << "after action " << int(step.action);
    }
}

TEST_F(ToolbarTest, MenuKeysOpenATabOrCloseIt) {
    Open(240, 294, true);
    toolbar.KeyUp(KeyAction::FileMenu);
    EXPECT_EQ(toolbar.state().tab, kTabFile);
    EXPECT_EQ(toolbar.state().expanded, 1);
    // Another menu's key changes the tab and leaves the panel open; the key of the tab already
    // shown closes it.
    toolbar.KeyUp(KeyAction::ColourMenu);
    EXPECT_EQ(toolbar.state().tab, kTabColour);
    EXPECT_EQ(toolbar.state().expanded, 1);
    toolbar.KeyUp(KeyAction::ColourMenu);
    EXPECT_EQ(toolbar.state().expanded, 0);
}

TEST_F(ToolbarTest, EyedropperAndPreviewLastWhileTheirKeyIsHeld) {
    Open(240, 294, true);
    toolbar.KeyDown(KeyAction::Eyedropper);
    EXPECT_EQ(toolbar.state().eyedropper, 1);
    toolbar.KeyDown(KeyAction::NextColour);
    EXPECT_EQ(toolbar.state().eyedropper, 0);
    toolbar.KeyDown(KeyAction::Eyedropper);
    // A release that maps to no action ends the eyedropper too, as pressing another key did above.
    toolbar.KeyUp(KeyAction::None);
    EXPECT_EQ(toolbar.state().eyedropper, 0);
}

TEST_F(ToolbarTest, TabTapsSelectTabsAndTheColourTabTogglesItsButtons) {
    Open(240, 294, true);
    toolbar.KeyUp(KeyAction::ToolMenu);  // open on the tool tab
    const Rect e = toolbar.Area();
    Drag(e.x + 60, e.y + 150, e.x + 60, e.y + 150);
    EXPECT_EQ(toolbar.state().tab, kTabFile);
    Drag(e.x + 140, e.y + 150, e.x + 140, e.y + 150);
    EXPECT_EQ(toolbar.state().tab, kTabColour);
    // The tap that brings up the colour tab leaves its buttons off; only a tap on the tab already
    // shown toggles them.
    EXPECT_EQ(toolbar.state().colourButtons, 0);
    Drag(e.x + 140, e.y + 150, e.x + 140, e.y + 150);
    EXPECT_EQ(toolbar.state().colourButtons, 1);
    // Released on another tab: nothing changes.
    toolbar.PointerDown(e.x + 60, e.y + 150);
    toolbar.PointerUp(e.x + 100, e.y + 150);
    EXPECT_EQ(toolbar.state().tab, kTabColour);
}

TEST_F(ToolbarTest, ToolButtonsOnTheToolTabSelectTheTool) {
    Open(240, 294, true);
    toolbar.KeyUp(KeyAction::ToolMenu);
    const Rect e = toolbar.Area();
    Drag(e.x + 130, e.y + 120, e.x + 130, e.y + 120);
    EXPECT_EQ(toolbar.state().tool, kToolFill);
    Drag(e.x + 90, e.y + 120, e.x + 90, e.y + 120);
    EXPECT_EQ(toolbar.state().tool, kToolEraser);
}

// The undo cell keeps the handheld's meaning over the history: it takes back the last step,
// and tapped again with nothing between, does it again; after any other move it takes back the
// step before the picture as it is now. Greyed, it does nothing.
TEST_F(ToolbarTest, TheUndoCellTakesBackTheLastStepAndATapRightAfterDoesItAgain) {
    Open(240, 294, true);
    const auto tapCell = [this] {
        const Rect s = Strip();
        return Drag(20, s.y + 100, 20, s.y + 100);
    };
    // Pixel (k, 0) red in step k; the string shows which steps are on the picture.
    const auto draw = [this](int k) {
        // Begin and Commit enclose one step, and Touch names the rectangle that was written.
        // COLORREF keeps red in its low byte, hence 0x0000FF.
        history.Begin();
        picture.WritePixel(k, 0, 0x0000FF);
        history.Touch({k, 0, 1, 1});
        history.Commit();
        // The step goes into the history directly, so the toolbar has to be brought up to date
        // before undoAvailable is read.
        toolbar.RepaintStrip();
    };
    const auto shown = [this] {
        std::string s;
        for (int k = 1; k <= 4; ++k) s += picture.ReadPixel(k, 0) == 0x0000FF ? '#' : '.';
        return s;
    };
    // With no steps the cell takes the tap but asks for no redraw.
    EXPECT_EQ(tapCell(), R::Handled);
    EXPECT_FALSE(toolbar.state().undoAvailable);
    for (int k = 1; k <= 3; ++k) draw(k);
    EXPECT_TRUE(toolbar.state().undoAvailable);
    struct Move {
        const char* what;
        std::function<R()> act;
        const char* after;
    };
    // Starting from "###.", the cell does a step again only when the last move was its own undo.
    // After StepBack to "#..." it therefore takes back one more, giving "....", and the next tap
    // restores "#...".
    const Move moves[] = {
        {"cell", tapCell, "##.."},
        {"cell again", tapCell, "###."},
        {"cell a third time", tapCell, "##.."},
        {"a step back", [this] { return toolbar.StepBack(); }, "#..."},
        {"cell after it", tapCell, "...."},
        {"cell again", tapCell, "#..."},
        {"a step forward", [this] { return toolbar.StepForward(); }, "##.."},
        {"a new step",
         [&] {
             // Step 3 is still ahead of the current position here, so the new step drops it and
             // its pixel never returns.
             draw(4);
             return R::RefreshAll;
         },
         "##.#"},
        {"cell", tapCell, "##.."},
        {"cell again", tapCell, "##.#"},
    };
    for (const Move& m : moves) {
        EXPECT_EQ(m.act(), R::RefreshAll) << m.what;
        EXPECT_EQ(shown(), m.after) << m.what;
        // Holds even at "....", where nothing is left to take back but the cell can still do the
        // last step again.
        EXPECT_TRUE(toolbar.state().undoAvailable) << m.what;
    }
}

TEST_F(ToolbarTest, TheTopLeftCornerOfTheOpenToolbarIsPicture) {
    Open(240, 294, true);
    toolbar.KeyUp(KeyAction::ToolMenu);
    const Rect e = toolbar.Area();
    // The strip's column starts 40 below the panel's top, so this 40 × 40 corner is not toolbar
    // and the press is left to the picture.
    EXPECT_EQ(toolbar.PointerDown(e.x + 20, e.y + 20), R::NotHandled);
    EXPECT_NE(toolbar.PointerDown(e.x + 20, e.y + 60), R::NotHandled);
}

class ComposeTest : public ToolbarTest {
  protected:
    void SetUp() override {
        Open(240, 294, true);
        // The buffer has the view's size, so buffer and view coordinates are the same. Its even
        // grey makes any pixel Compose touches stand out.
        back.Create(240, 294);
        FillGrey(back.View(), 0, 0, 240, 294);
    }
    COLORREF At(int x, int y) { return ReadPixel(back.View(), x, y); }
    OffscreenBuffer back;
};

TEST_F(ComposeTest, StripIsFrostedLightenedAndMultipliedOverThePicture) {
    toolbar.Compose({0, 0, 240, 294}, back.View());
    const Rect s = Strip();
    // Frosting an even grey changes nothing, (128 + 128) / 2 = 128, and multiplying by white keeps
    // the lightened value, so only the lightening shows.
    EXPECT_EQ(At(s.x + 3, s.y + 5), 0xBFBFBFu);  // grey 128 lightened to 191, white face
    EXPECT_EQ(At(s.x + 50, s.y + 5), 0x808080u);
    EXPECT_EQ(At(s.x, s.y - 1), 0x808080u);
}

// The frost as the passes read: in place, each pass scanning away from its neighbour q.
void ReferenceFrost(const PixelBuffer& b, const Rect& r) {
    auto at = [&](int x, int y, int c) -> std::uint8_t& { return b.bits[b.OffsetOf(x, y) + c]; };
    // The scan direction keeps q unchanged until it has been read. With step 1, the values 10, 20,
    // 40 become 15, 30, 40: the first uses the old 20, and the last has no neighbour and stays.
    // Scanned the other way, the first would average with 30 instead.
    for (int step : {1, 2, -1, -2}) {
        for (int y = r.y; y < r.y + r.h; ++y) {
            for (int k = 0; k < r.w; ++k) {
                const int x = step > 0 ? r.x + k : r.x + r.w - 1 - k;
                const int q = x + step;
                // Pixels outside the rectangle are never read, so the result near an edge depends
                // on where the rectangle is cut.
                if (q < r.x || q >= r.x + r.w) continue;
                for (int c = 0; c < 3; ++c) at(x, y, c) = (at(x, y, c) + at(q, y, c)) / 2;
            }
        }
    }
    // The vertical passes work on the result of the horizontal ones. Integer division drops a half
    // each time, so the passes cannot be reordered without changing bytes.
    for (int step : {1, 2, -1, -2}) {
        for (int k = 0; k < r.h; ++k) {
            const int y = step > 0 ? r.y + k : r.y + r.h - 1 - k;
            const int q = y + step;
            if (q < r.y || q >= r.y + r.h) continue;
            for (int x = r.x; x < r.x + r.w; ++x) {
                for (int c = 0; c < 3; ++c) at(x, y, c) = (at(x, y, c) + at(x, q, c)) / 2;
            }
        }
    }
}

TEST_F(ComposeTest, FrostBlursThePictureUnderTheStrip) {
    std::uint32_t seed = 1;
    const PixelBuffer b = back.View();
    for (int y = 0; y < 294; ++y) {
        for (int x = 0; x < 240; ++x) {
            // A fixed seed gives the same noise on every run. The unsigned product simply wraps,
            // and the shift by 8 leaves 24 bits, one colour.
            seed = seed * 1103515245 + 12345;
            WritePixel(b, x, y, seed >> 8);
        }
    }
    OffscreenBuffer expected;
    expected.Create(240, 294);
    std::copy_n(b.bits, b.byteSize, expected.View().bits);
    const Rect s = Strip();
    const Rect part{s.x, s.y + 3, 40, 50};  // a refresh rectangle across the strip's top
    // Frosted over the clipped rectangle alone, because its edges affect the blur; frosting the
    // whole strip and cutting it afterwards would give other pixels.
    ReferenceFrost(expected.View(), part);
    LightenRect(expected.View(), part.x, part.y, part.w, part.h);
    // The toolbar's image is laid out like the open panel, with the strip starting at row 40.
    // Three rows into the strip is therefore row 43.
    BlitMode(expected.View(), part.x, part.y, part.w, part.h, toolbar.Image(), 0, 43,
             BlendMode::Multiply);
    toolbar.Compose({0, s.y + 3, 240, 50}, b);
    // Compares the whole buffers, so a stray change to the right of the strip fails as well.
    EXPECT_EQ(testing::FirstDifference(expected.View(), b), "");
}

TEST_F(ComposeTest, SwatchShowsTheToolColourInAFrame) {
    toolbar.KeyUp(KeyAction::NextTool);  // pen, black
    toolbar.Compose({0, 0, 240, 294}, back.View());
    const Rect s = Strip();
    EXPECT_EQ(At(s.x + 8, s.y + 25), 0x000000u);
    EXPECT_EQ(At(s.x + 5, s.y + 15), 0xFFFFFFu);
    EXPECT_EQ(At(s.x + 14, s.y + 34), 0xFFFFFFu);
    toolbar.KeyUp(KeyAction::NextTool);  // eraser, white: a black frame
    toolbar.Compose({0, 0, 240, 294}, back.View());
    // The same pixel was black after the first Compose, so the swatch overwrites what is there
    // instead of multiplying with it.
    EXPECT_EQ(At(s.x + 8, s.y + 25), 0xFFFFFFu);
    EXPECT_EQ(At(s.x + 5, s.y + 20), 0x000000u);
}

TEST_F(ComposeTest, PanelIsCopiedOpaque) {
    toolbar.KeyUp(KeyAction::FileMenu);
    toolbar.Compose({0, 0, 240, 294}, back.View());
    const Rect e = toolbar.Area();
    const PixelBuffer image = toolbar.Image();
    // The points include the column just right of the strip and the panel's last pixel, (239,
    // 159).
    for (auto [x, y] : {std::pair{41, 1}, {100, 70}, {239, 159}, {150, 145}}) {
        EXPECT_EQ(At(e.x + x, e.y + y), ReadPixel(image, x, y)) << x << ", " << y;
    }
    // The corner above the strip keeps the plain grey: it is neither copied nor frosted.
    EXPECT_EQ(At(e.x + 20, e.y + 20), 0x808080u);
}

TEST_F(ComposeTest, OnlyTheRefreshRectangleChanges) {
    toolbar.Compose({0, 0, 5, 294}, back.View());
    const Rect s = Strip();
    // The refresh covers columns 0 to 4, so column 3 of the strip is composed and column 6 keeps
    // the grey.
    EXPECT_EQ(At(s.x + 3, s.y + 5), 0xBFBFBFu);
    EXPECT_EQ(At(s.x + 6, s.y + 5), 0x808080u);
}

}  // namespace
}  // namespace dorimo
