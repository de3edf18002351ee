#include "tools/BucketTool.h"

#include <gtest/gtest.h>

#include "picture/PictureFixtures.h"
#include "support/ScriptedHost.h"
#include "tools/FakeToolbar.h"

namespace dorimo {
namespace {

using R = ActionResult;

class BucketToolTest : public ::testing::Test {
  protected:
    void Open(std::initializer_list<std::string_view> rows) {
        const int w = static_cast<int>(rows.begin()->size()), h = static_cast<int>(rows.size());
        testing::MakePicture(picture, w, h);
        int y = 0;
        for (std::string_view row : rows) {
            for (int x = 0; x < w; ++x) picture.WritePixel(x, y, row[x] == '#' ? 0 : 0xFFFFFF);
            ++y;
        }
        history.Start();
        toolbar.history = &history;
        settings.fillTolerance = 0;
        fill.Attach(picture, toolbar, settings);
        toolbar.state.editable = 1;
        toolbar.state.pen.colour = 0x0000FF;
    }
    std::string Row(int y) {
        std::string s;
        for (int x = 0; x < picture.width(); ++x) {
            const COLORREF c = picture.ReadPixel(x, y);
            s += c == 0 ? '#' : c == 0xFFFFFF ? '.' : 'r';
        }
        return s;
    }

    ScriptedHost host;
    SettingsRecord settings;
    Picture picture;
    UndoHistory history{picture};
    testing::FakeToolbar toolbar;
    RedrawRequest request;
    BucketTool fill{host, request};
};

TEST_F(BucketToolTest, FillsAtTheLiftPointAfterASnapshotAtTheTouch) {
    Open({"..#..", "..#..", "#####", "...#."});
    EXPECT_EQ(fill.StrokeBegin(0, 0, 0, 0), R::Handled);
    EXPECT_EQ(fill.StrokeMove(0, 0, 1, 1), R::Handled);
    EXPECT_EQ(fill.StrokeEnd(0, 0, 4, 0), R::RefreshRects);
    EXPECT_EQ(Row(0), "..#rr");
    EXPECT_EQ(Row(1), "..#rr");
    EXPECT_EQ(Row(2), "#####");
    EXPECT_EQ(toolbar.state.modified, 1);
    // One step that keeps the rows and columns painted, two by two pixels.
    EXPECT_EQ(history.StepCount(), 1u);
    EXPECT_LT(history.Bytes(), 2 * 2 * 3 + 1000u);
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(Row(0), "..#..");
    EXPECT_EQ(Row(1), "..#..");
}

TEST_F(BucketToolTest, RegionsTouchingAtACornerAreNotFilledTogether) {
    // The white pixels at (1, 1) and (2, 2) meet diagonally, so the fill must spread through
    // shared edges alone.
    Open({"..#", "..#", "##."});
    fill.StrokeBegin(0, 0, 0, 0);
    fill.StrokeEnd(0, 0, 0, 0);
    EXPECT_EQ(Row(0), "rr#");
    EXPECT_EQ(Row(2), "##.");
}

TEST_F(BucketToolTest, FillingWithTheSeedColourStillCountsAsAChange) {
    Open({"...", "..."});
    toolbar.State().pen.colour = 0xFFFFFF;
    fill.StrokeBegin(0, 0, 1, 1);
    EXPECT_EQ(fill.StrokeEnd(0, 0, 1, 1), R::RefreshRects);
    EXPECT_EQ(toolbar.state.modified, 1);
    EXPECT_EQ(history.StepCount(), 1u);
}

TEST_F(BucketToolTest, ALiftOutsideThePictureOnlyMarksTheChange) {
    Open({"...", "..."});
    fill.StrokeBegin(0, 0, 1, 1);
    EXPECT_EQ(fill.StrokeEnd(0, 0, 3, 1), R::RefreshRects);
    EXPECT_EQ(Row(0), "...");
    EXPECT_EQ(toolbar.state.modified, 1);
    ASSERT_EQ(request.count, 1);  // the strip only: nothing was painted
    EXPECT_EQ(request.rects[0], toolbar.StripArea());
}

// The lift asks for the window area of what it painted, whatever the zoom and wherever in its
// zoomed pixel the lift fell, and for the strip; nothing else of the picture is redrawn.
TEST_F(BucketToolTest, ALiftRefreshesWhatItPaintedAndTheStrip) {
    struct Case {
        ZoomStep zoom;
        int screenX, screenY;  // the lift in the window, over picture pixel (4, 0)
        Rect expected;
    };
    // The region painted is columns 3 to 4 of rows 0 to 1: at zoom 1 window (100, 50) shows
    // pixel (4, 0), so the area is (99, 50, 2, 2); at zoom 4 the lift may lie anywhere in its
    // pixel's 4 × 4 square, so the area reaches 3 window pixels further left and up; at 1/2 a
    // block may start on either side of a window pixel, so it reaches one further either way.
    for (const Case& c :
         {Case{{1, 1}, 100, 50, {99, 50, 2, 2}}, Case{{4, 1}, 100, 50, {93, 47, 11, 11}},
          Case{{4, 1}, 103, 53, {96, 50, 11, 11}}, Case{{1, 2}, 100, 50, {98, 49, 4, 3}}}) {
        Open({"..#..", "..#..", "#####", "...#."});
        toolbar.state.SetZoomStep(c.zoom);
        fill.StrokeBegin(c.screenX, c.screenY, 4, 0);
        ASSERT_EQ(fill.StrokeEnd(c.screenX, c.screenY, 4, 0), R::RefreshRects);
        const std::string zoom =
            std::to_string(c.zoom.magnification) + "/" + std::to_string(c.zoom.reduction);
        ASSERT_EQ(request.count, 2) << "zoom " << zoom;
        EXPECT_EQ(request.rects[0], c.expected) << "zoom " << zoom << " at " << c.screenX;
        EXPECT_EQ(request.rects[1], toolbar.StripArea());
    }
}

TEST_F(BucketToolTest, TheSliderSetsTheToleranceInStepsOfSix) {
    Open({"..."});
    const int left = toolbar.Left(), top = toolbar.Top();
    // Counted from 70 pixels right of the toolbar's left edge, each pixel adds 6: 80 gives 10 × 6
    // = 60 and 71 gives 6.
    EXPECT_EQ(fill.PanelDown(left + 80, top + 75), R::RefreshRects);
    EXPECT_EQ(fill.tolerance(), 60);
    // The drag began on the slider, so it goes on outside the bounds and the value is clamped.
    EXPECT_EQ(fill.PanelMove(left + 500, top + 300), R::RefreshRects);
    EXPECT_EQ(fill.tolerance(), kMaxFillTolerance);
    EXPECT_EQ(fill.PanelUp(left + 71, top + 75), R::RefreshRects);
    EXPECT_EQ(fill.tolerance(), 6);
    EXPECT_EQ(fill.PanelDown(left + 70, top + 75), R::Handled);  // bounds are exclusive
    // The press before this one missed the slider, so no drag is under way and the move changes
    // nothing.
    EXPECT_EQ(fill.PanelMove(left + 100, top + 75), R::Handled);
    EXPECT_EQ(fill.tolerance(), 6);
    fill.Store();
    EXPECT_EQ(settings.fillTolerance, 6);
}

TEST_F(BucketToolTest, APalettePictureIgnoresTheSlider) {
    Open({"..."});
    toolbar.State().paletteCount = 2;
    EXPECT_EQ(fill.PanelDown(toolbar.Left() + 80, toolbar.Top() + 75), R::Handled);
    EXPECT_EQ(fill.tolerance(), 0);
}

TEST_F(BucketToolTest, ARememberedToleranceIsTakenAndKeptInRange) {
    Open({"..."});
    settings.fillTolerance = 900;
    fill.Attach(picture, toolbar, settings);
    EXPECT_EQ(fill.tolerance(), kMaxFillTolerance);
}

}  // namespace
}  // namespace dorimo
