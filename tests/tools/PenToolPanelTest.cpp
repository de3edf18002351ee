/*
 * Drives the panels of the pen and the eraser with presses, moves and lifts in window coordinates,
 * and checks the density, tip, antialias flag, stored settings and loaded pen files that result.
 * Tests prepare the settings and toolbar state before Attach, which takes remembered values and
 * loads remembered files. Loaded tips land in CurrentPatternSet, which both tools share and which
 * outlives a test.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "pens/PenFile.h"
#include "support/ScriptedHost.h"
#include "support/TestPlaces.h"
#include "tools/FakeToolbar.h"
#include "tools/PenTool.h"

namespace dorimo {
namespace {

using R = ActionResult;

class PenToolPanelTest : public ::testing::Test {
  protected:
    PenToolPanelTest() {
        picture.CreateSurface(20, 20);
        picture.kind = PictureKind::Jpeg;
        picture.SetLoaded(true);
        picture.frameCount = 1;
        toolbar.state.zoom = 1;
        toolbar.state.editable = 1;
        // The toolbar stands at (100, 50), so the tests write panel positions as 100 + dx and 50 +
        // dy.
        toolbar.left = 100;
        toolbar.top = 50;
    }
    // The current set belongs to the process, not the fixture; without this reset a loaded file's
    // tips would reach the next test.
    ~PenToolPanelTest() override { CurrentPatternSet() = BuiltInPatternSet(); }
    void Attach(PenTool& tool) { tool.Attach(picture, toolbar, host, settings); }
    // A tap on the panel at (dx, dy) from the toolbar's top-left, lifted at (upX, upY).
    R Tap(PenTool& tool, int dx, int dy) {
        tool.PanelDown(toolbar.Left() + dx, toolbar.Top() + dy);
        return tool.PanelUp(toolbar.Left() + dx, toolbar.Top() + dy);
    }
    // A pen file whose tip 0 is a full 3 × 3 square.
    std::u16string WritePenFile(const char* name) {
        pattern_set set = BuiltInPatternSet();
        // The corner cells (8, 8) and (10, 10) lie outside the one-pixel built-in tip 0, so
        // finding 255 there proves that the file was loaded.
        for (int r = 8; r <= 10; ++r) {
            for (int c = 8; c <= 10; ++c) set.pattern[0].At(r, c) = 255;
        }
        const auto bytes = EncodePenFile(set);
        WriteHostFile(places.root() / name,
                      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        // The program sees places.root() as "\", so root()/square.pen is \square.pen to it.
        // Widening char by char is enough for the ASCII names used here.
        std::u16string path = u"\\";
        for (const char* c = name; *c; ++c) path += static_cast<char16_t>(*c);
        return path;
    }

    // Declared first, so the environment is redirected before the other members are built and
    // restored after they are gone.
    TestPlaces places;
    ScriptedHost host;
    SettingsRecord settings;
    Picture picture;
    testing::FakeToolbar toolbar;
    RedrawRequest request;
    PenTool pen{kPenKind, request};
    PenTool eraser{kEraserKind, request};
};

TEST_F(PenToolPanelTest, TheDensitySliderFollowsTheStylus) {
    Attach(pen);
    EXPECT_EQ(pen.PanelDown(100 + 80, 50 + 75), R::RefreshRects);
    EXPECT_EQ(pen.density, 20);
    // Once pressed, the slider follows the stylus even off its row, and positions past either end
    // are clamped: 400 gives 255, and 10 gives 0.
    EXPECT_EQ(pen.PanelMove(100 + 400, 50 + 200), R::RefreshRects);
    EXPECT_EQ(pen.density, 255);
    EXPECT_EQ(pen.PanelMove(100 + 10, 50 + 75), R::RefreshRects);
    EXPECT_EQ(pen.density, 0);
}

TEST_F(PenToolPanelTest, TheAntialiasBoxTogglesOnlyWhenReleasedOnIt) {
    Attach(pen);
    EXPECT_EQ(Tap(pen, 75, 90), R::RefreshRects);
    EXPECT_EQ(pen.antialias, 0);
    // Lifting 75 pixels to the right of the press cancels the toggle, so the flag keeps the 0 from
    // the tap above and the next tap returns it to 1.
    pen.PanelDown(100 + 75, 50 + 90);
    EXPECT_EQ(pen.PanelUp(100 + 150, 50 + 90), R::RefreshRects);  // only unpressed
    EXPECT_EQ(pen.antialias, 0);
    Tap(pen, 75, 90);
    EXPECT_EQ(pen.antialias, 1);
}

TEST_F(PenToolPanelTest, APalettePictureIgnoresSliderAndBox) {
    toolbar.state.paletteCount = 16;
    Attach(pen);
    EXPECT_EQ(pen.PanelDown(100 + 80, 50 + 75), R::Handled);
    EXPECT_EQ(Tap(pen, 75, 90), R::Handled);
    EXPECT_EQ(pen.density, 255);
    EXPECT_EQ(pen.antialias, 1);
    EXPECT_EQ(pen.StepStrength(-1), R::NotHandled);
}

TEST_F(PenToolPanelTest, TheTipGridSelectsByRowAndColumn) {
    Attach(pen);
    // Cells are 23 pixels square, eight to a row, from (45, 3). This point is column 2 of row 1,
    // so tip 1 * 8 + 2 = 10; (228, 71) is the last pixel of the last cell, tip 2 * 8 + 7 = 23.
    EXPECT_EQ(Tap(pen, 45 + 2 * 23 + 5, 3 + 23 + 5), R::RefreshRects);
    EXPECT_EQ(pen.tip, 10);
    EXPECT_EQ(Tap(pen, 228, 71), R::RefreshRects);
    EXPECT_EQ(pen.tip, 23);
    pen.PanelDown(100 + 50, 50 + 10);
    EXPECT_EQ(pen.PanelUp(100 + 50, 50 + 120), R::Handled);  // lifted off the grid
    EXPECT_EQ(pen.tip, 23);
}

TEST_F(PenToolPanelTest, TipKeysWrapAndDensityKeysStopAtTheLimits) {
    Attach(pen);
    EXPECT_EQ(pen.StepItem(-1), R::RefreshRects);
    EXPECT_EQ(pen.tip, 23);
    EXPECT_EQ(pen.StepItem(1), R::RefreshRects);
    EXPECT_EQ(pen.tip, 0);
    // The density starts at its maximum of 255, so only the step down, by 10, is taken. With
    // antialias off, even 245 cannot be stepped.
    EXPECT_EQ(pen.StepStrength(1), R::NotHandled);
    EXPECT_EQ(pen.StepStrength(-1), R::RefreshRects);
    EXPECT_EQ(pen.density, 245);
    pen.antialias = 0;
    EXPECT_EQ(pen.StepStrength(-1), R::NotHandled);
}

TEST_F(PenToolPanelTest, SettingsAreTakenOnlyWithARememberedDensityAndStoredBack) {
    // Only the eraser is given a density, so its flag and tip are taken too, while the pen keeps
    // its defaults.
    settings.eraserAntialias = 1;
    settings.eraserDensity = 90;
    settings.eraserTip = 30;  // out of range: the last tip
    Attach(pen);
    Attach(eraser);
    EXPECT_EQ(pen.density, 255);
    EXPECT_EQ(pen.tip, 0);
    EXPECT_EQ(eraser.antialias, 1);
    EXPECT_EQ(eraser.density, 90);
    EXPECT_EQ(eraser.tip, 23);
    pen.density = 77;
    pen.Store();
    eraser.Store();
    EXPECT_EQ(settings.penDensity, 77);
    EXPECT_EQ(settings.penAntialias, 1);
    EXPECT_EQ(settings.eraserTip, 23);
}

TEST_F(PenToolPanelTest, RememberedPenFilesLoadIntoTheOneSet) {
    settings.penFile.Assign(u"\\missing.pen");
    settings.eraserFile.Assign(WritePenFile("square.pen"));
    Attach(pen);
    ASSERT_EQ(host.messages().size(), 1u);  // the pen's file is missing
    EXPECT_EQ(host.messages()[0].text, kCanvasPenFileMessages.cannotOpen);
    Attach(eraser);
    EXPECT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(CurrentPatternSet().pattern[0].At(8, 8), 255);
}

TEST_F(PenToolPanelTest, TheLoadButtonLoadsTheChosenFileAndRemembersIt) {
    Attach(eraser);
    const std::u16string path = WritePenFile("chosen.pen");
    std::u16string answer;
    // The chooser captures answer by reference, so assigning to it later changes what the next tap
    // gets; an empty path means that nothing was chosen.
    eraser.SetPenFileChooser([&] { return answer; });
    EXPECT_EQ(Tap(eraser, 220, 120), R::RefreshRects);  // nothing chosen
    EXPECT_TRUE(settings.eraserFile.Empty());
    answer = path;
    Tap(eraser, 220, 120);
    EXPECT_EQ(settings.eraserFile.View(), path);
    EXPECT_EQ(CurrentPatternSet().pattern[0].At(10, 10), 255);
}

}  // namespace
}  // namespace dorimo
