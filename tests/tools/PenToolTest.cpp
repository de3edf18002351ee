/*
 * Draws strokes with PenTool and checks the pixels, the refresh rectangles and the undo steps they
 * leave. Each stroke call takes the window position first and the picture position second; the
 * first decides what is refreshed, the second what is painted. StrokeBegin already stamps,
 * StrokeMove draws on from the last point, and StrokeEnd marks the picture modified and adds the
 * strip to the refresh. Pen and eraser both refer to the fixture's tip set, so a test can change a
 * tip after they are attached.
 */
#include "tools/PenTool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "picture/PixelTesting.h"
#include "tools/FakeToolbar.h"

namespace dorimo {
namespace {

constexpr COLORREF kWhite = 0xFFFFFF;

// A 30 × 24 white JPEG open on the canvas at zoom 1, with its undo history.
class PenToolTest : public ::testing::Test {
  protected:
    PenToolTest() {
        picture.CreateSurface(30, 24);
        std::memset(picture.bits(), 255, static_cast<std::size_t>(picture.imageSize()));
        picture.kind = PictureKind::Jpeg;
        picture.SetLoaded(true);
        picture.frameCount = 1;
        // The history is started once the surface exists; a test that creates another surface has
        // to start it again.
        history.Start();
        toolbar.history = &history;
        toolbar.state.zoom = 1;
        toolbar.state.editable = 1;
        toolbar.state.undoSurface = 1;
        toolbar.state.pen.colour = 0;
        toolbar.state.eraser.colour = 0x00FF00;
        toolbar.state.tool = kToolPen;
        // The tools were built before this line ran, but they refer to this set rather than copy
        // it, so they see the tips filled in here.
        tips = BuiltInPatternSet();
        pen.Attach(picture, toolbar);
        eraser.Attach(picture, toolbar);
    }

    // '#' black, 'a' main weight 130 and 'b' spill 125 of black on white, '.' white.
    std::string Wrong(const std::vector<std::string>& rows, int x0, int y0) {
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const int r = y - y0, c = x - x0;
                // The row check comes before rows[0] is read, so an empty grid is allowed and asks
                // for an all-white picture.
                const bool inGrid =
                    r >= 0 && c >= 0 && r < int(rows.size()) && c < int(rows[0].size());
                const char k = inGrid ? rows[r][c] : '.';
                // Black of weight 130 over white leaves 255 - 130 = 125, which is 0x7D; the spill
                // of 125 leaves 130, which is 0x82.
                const COLORREF want = k == '#'   ? 0
                                      : k == 'a' ? 0x7D7D7D
                                      : k == 'b' ? 0x828282
                                                 : kWhite;
                if (picture.ReadPixel(x, y) != want) {
                    return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                           testing::Hex(picture.ReadPixel(x, y)) + ", expected " +
                           testing::Hex(want);
                }
            }
        }
        return {};
    }

    Picture picture;
    UndoHistory history{picture};
    testing::FakeToolbar toolbar;
    RedrawRequest request;
    pattern_set tips;
    PenTool pen{kPenKind, request, tips};
    PenTool eraser{kEraserKind, request, tips};
};

TEST_F(PenToolTest, StartsWithItsDefaults) {
    EXPECT_EQ(pen.antialias, 1);
    EXPECT_EQ(pen.density, 255);
    EXPECT_EQ(pen.tip, 0);
    EXPECT_EQ(eraser.antialias, 0);
    EXPECT_EQ(eraser.density, 255);
    EXPECT_EQ(eraser.tip, 1);
    EXPECT_EQ(kPenKind.toolNumber, 1);
    EXPECT_EQ(kEraserKind.toolNumber, 2);
}

TEST_F(PenToolTest, ATapStampsOnceAtFullWeightAndEndsTheStroke) {
    const std::vector<std::uint8_t> before(picture.bits(), picture.bits() + picture.imageSize());
    EXPECT_EQ(pen.StrokeBegin(100, 60, 12, 10), ActionResult::RefreshRects);
    // The undo surface holds the picture as it was before the first stamp, although the stamp is
    // already painted.
    EXPECT_EQ(std::memcmp(picture.undoBits(), before.data(), before.size()), 0);
    EXPECT_EQ(toolbar.state.modified, 0);
    ASSERT_EQ(request.count, 1);
    // The one-pixel tip reaches one window pixel to each side of (100, 60), hence 3 × 3 from (99,
    // 59).
    EXPECT_EQ(request.rects[0], (Rect{99, 59, 3, 3}));

    EXPECT_EQ(pen.StrokeEnd(100, 60, 12, 10), ActionResult::RefreshRects);
    EXPECT_EQ(Wrong({"#"}, 12, 10), "");
    EXPECT_EQ(toolbar.state.modified, 1);
    EXPECT_EQ(toolbar.stripRepaints, 1);
    // The request describes the latest call only; had the begin's rectangle stayed in it, the
    // count would be 3.
    ASSERT_EQ(request.count, 2);
    EXPECT_EQ(request.rects[0], (Rect{99, 59, 3, 3}));
    EXPECT_EQ(request.rects[1], (Rect{20, 70, 40, 120}));  // the whole strip
    EXPECT_EQ(history.StepCount(), 1u);
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(std::memcmp(picture.bits(), before.data(), before.size()), 0);
}

// A stroke is one step that keeps only the area its stamps reached: undoing it brings back
// every pixel, including the spill of the widest tip anti-aliased along fractional slopes, and
// redoing it brings back the stroke; a stroke of ten pixels keeps about a kilobyte.
TEST_F(PenToolTest, AStrokeIsOneStepKeepingTheAreaItReached) {
    picture.CreateSurface(120, 90);
    std::memset(picture.bits(), 255, static_cast<std::size_t>(picture.imageSize()));
    picture.kind = PictureKind::Jpeg;
    picture.SetLoaded(true);
    picture.frameCount = 1;
    ASSERT_TRUE(history.Start());
    int widest = 0;
    // The comparison is strict, so the first of several equally wide tips is kept.
    for (int t = 0; t < pattern_set::kTipCount; ++t) {
        if (TipWidth(tips.pattern[t]) > TipWidth(tips.pattern[widest])) widest = t;
    }
    pen.tip = widest;
    struct Stroke {
        int x0, y0, x1, y1;
    };
    const std::size_t bytes = picture.imageSize();
    // The strokes run flat, steep and backwards, and the last two start near the edges of the 120
    // × 90 surface, where the tip hangs over and the kept area has to be cut off.
    for (const Stroke& s : {Stroke{60, 45, 70, 45}, Stroke{60, 45, 63, 29}, Stroke{60, 45, 41, 52},
                            Stroke{60, 45, 77, 71}, Stroke{3, 88, 0, 60}, Stroke{119, 2, 90, 0}}) {
        const std::vector<std::uint8_t> before(picture.bits(), picture.bits() + bytes);
        const std::size_t kept = history.Bytes();
        pen.StrokeBegin(s.x0, s.y0, s.x0, s.y0);
        // The move keeps the starting height, so a sloping stroke gets a bend: (60, 45) to (63,
        // 29) first goes to (61, 45), then climbs 16 rows over 2 columns.
        pen.StrokeMove((s.x0 + s.x1) / 2, s.y0, (s.x0 + s.x1) / 2, s.y0);
        pen.StrokeEnd(s.x1, s.y1, s.x1, s.y1);
        const std::vector<std::uint8_t> after(picture.bits(), picture.bits() + bytes);
        ASSERT_NE(before, after);
        ASSERT_TRUE(history.Undo());
        EXPECT_EQ(std::vector(picture.bits(), picture.bits() + bytes), before)
            << s.x0 << ", " << s.y0 << " to " << s.x1 << ", " << s.y1;
        // Redoing leaves the stroke in place, so the next one starts on a painted picture and the
        // steps add up to six.
        ASSERT_TRUE(history.Redo());
        EXPECT_EQ(std::vector(picture.bits(), picture.bits() + bytes), after);
        if (s.y0 == s.y1) {
            // The surface has 10800 pixels, so a plain copy of it would break this bound even at
            // one byte a pixel.
            EXPECT_LT(history.Bytes() - kept, 2500u);
        }
    }
    EXPECT_EQ(history.StepCount(), 6u);
}

TEST_F(PenToolTest, TheEraserRefreshesOnlyTheUndoCellAndUsesItsColour) {
    toolbar.state.tool = kToolEraser;
    eraser.tip = 0;
    eraser.StrokeBegin(5, 5, 3, 3);
    EXPECT_EQ(eraser.StrokeEnd(5, 5, 3, 3), ActionResult::RefreshRects);
    ASSERT_EQ(request.count, 2);
    // The strip covers window rows 70 to 189; the undo cell is its last 40 rows, from 30 + 120 =
    // 150.
    EXPECT_EQ(request.rects[1], (Rect{20, 150, 40, 40}));
    EXPECT_EQ(picture.ReadPixel(3, 3), 0x00FF00u);
}

TEST_F(PenToolTest, AHorizontalStrokeStampsEachPixelStepOnce) {
    pen.antialias = 0;
    pen.StrokeBegin(10, 10, 10, 10);
    EXPECT_EQ(pen.StrokeMove(15, 10, 15, 10), ActionResult::RefreshRects);
    // The end repeats the point of the last move, so the line stays at x = 10 to 15, six pixels.
    pen.StrokeEnd(15, 10, 15, 10);
    EXPECT_EQ(Wrong({"######"}, 10, 10), "");
}

TEST_F(PenToolTest, ADiagonalTakesTheFlatBranch) {
    pen.antialias = 0;
    pen.StrokeBegin(0, 0, 0, 0);
    pen.StrokeMove(3, 3, 3, 3);
    EXPECT_EQ(Wrong({"#...", ".#..", "..#.", "...#"}, 0, 0), "");
}

// A flat segment carries the fraction in y and spills below; a steep one carries it in x and
// spills right.
TEST_F(PenToolTest, FlatSegmentsSpillDown) {
    pen.StrokeBegin(0, 0, 10, 10);
    // Four columns for two rows is half a row a step. At x = 11 the height is 10.5, so row 10 gets
    // weight 130 and row 11 gets 125, together 255; at x = 12 it is whole again and one pixel
    // takes everything.
    pen.StrokeMove(0, 0, 14, 12);  // y = 10.5, 11, 11.5, 12
    EXPECT_EQ(Wrong({"#a...", ".b#a.", "...b#"}, 10, 10), "");
}

TEST_F(PenToolTest, SteepSegmentsSpillRight) {
    pen.StrokeBegin(0, 0, 10, 10);
    // The same slope with the axes swapped: at y = 11 the x of 10.5 is shared between columns 10
    // and 11.
    pen.StrokeMove(0, 0, 12, 14);  // x = 10.5, 11, 11.5, 12
    EXPECT_EQ(Wrong({"#..", "ab.", ".#.", ".ab", "..#"}, 10, 10), "");
}

TEST_F(PenToolTest, PalettePicturesAreDrawnSolid) {
    toolbar.state.paletteCount = 4;
    // Neither the density of 100 nor the partial cells may thin the colour here: a palette cannot
    // hold the blends, so a pixel is either untouched or fully the pen's colour.
    pen.density = 100;
    pen.tip = 2;  // cells of 31, 95 and 120
    toolbar.state.pen.colour = 0x204060;
    pen.StrokeBegin(0, 0, 10, 10);
    pen.StrokeMove(0, 0, 14, 12);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const COLORREF c = picture.ReadPixel(x, y);
            ASSERT_TRUE(c == kWhite || c == 0x204060) << x << "," << y << " " << testing::Hex(c);
        }
    }
    EXPECT_EQ(picture.ReadPixel(9, 9), 0x204060u);
    // The pen's own flag still has its default of 1; the palette overrules it.
    EXPECT_FALSE(pen.UsesAntialias());
}

TEST_F(PenToolTest, SamplesAreDroppedAtHighZoom) {
    const std::pair<int, std::vector<ActionResult>> cases[] = {
        {1,
         {ActionResult::RefreshRects, ActionResult::RefreshRects, ActionResult::RefreshRects,
          ActionResult::RefreshRects}},
        {4,
         {ActionResult::RefreshRects, ActionResult::RefreshRects, ActionResult::RefreshRects,
          ActionResult::RefreshRects}},
        {8,
         {ActionResult::Handled, ActionResult::RefreshRects, ActionResult::Handled,
          ActionResult::RefreshRects}},
        {16,
         {ActionResult::Handled, ActionResult::Handled, ActionResult::Handled,
          ActionResult::RefreshRects}},
    };
    for (const auto& [zoom, results] : cases) {
        // A new tool for each zoom, so that samples counted in one case do not shift the next. At
        // zoom 8 every second move draws, at 16 only the fourth.
        PenTool tool(kPenKind, request, tips);
        tool.Attach(picture, toolbar);
        toolbar.state.zoom = zoom;
        tool.StrokeBegin(0, 0, 1, 1);
        std::vector<ActionResult> got;
        for (int i = 1; i <= 4; ++i) got.push_back(tool.StrokeMove(i, 0, 1 + i, 1));
        EXPECT_EQ(got, results) << "zoom " << zoom;
    }
}

TEST_F(PenToolTest, TheSamePicturePointIsIgnored) {
    // The window position moves by one pixel, but the picture point stays (5, 5), so there is
    // nothing to draw.
    pen.StrokeBegin(40, 40, 5, 5);
    EXPECT_EQ(pen.StrokeMove(41, 40, 5, 5), ActionResult::Handled);
}

TEST_F(PenToolTest, RefreshRectanglesCoverTheTipAtTheZoom) {
    toolbar.state.zoom = 2;
    pen.tip = 5;  // width 4: a reach of 8 screen pixels
    pen.StrokeBegin(100, 50, 10, 10);
    EXPECT_EQ(request.rects[0], (Rect{92, 42, 18, 18}));
    pen.StrokeMove(110, 45, 15, 8);
    ASSERT_EQ(request.count, 1);
    // The area spans both ends: from 100 - 8 = 92 to 110 + 8 + 2 = 120 across, and from 45 - 8 =
    // 37 to 50 + 8 + 2 = 60 down. The 2 is the zoomed pixel itself.
    EXPECT_EQ(request.rects[0], (Rect{92, 37, 28, 23}));
}

TEST_F(PenToolTest, RefreshesTheTipsRealExtentWhateverItsStoredWidth) {
    tips.pattern[0] = tips.pattern[13];  // solid 7 × 7: width 4
    tips.pattern[0].width = 1;           // as a damaged pen file might say
    pen.StrokeBegin(100, 50, 10, 10);
    // The real reach of 4 gives 4 + 1 + 4 = 9 window pixels; trusting the stored width of 1 would
    // refresh only 3 and leave the rim of the stamp undrawn.
    EXPECT_EQ(request.rects[0], (Rect{96, 46, 9, 9}));
}

TEST_F(PenToolTest, NothingIsRecordedWhenThePictureIsNotEditable) {
    toolbar.state.editable = 0;
    pen.StrokeBegin(0, 0, 3, 3);
    pen.StrokeEnd(0, 0, 3, 3);
    EXPECT_EQ(history.StepCount(), 0u);
    EXPECT_EQ(picture.undoBits()[0], 255);
}

TEST_F(PenToolTest, PenAndEraserShareOneTipSet) {
    pen.antialias = 0;
    tips.pattern[0] = tips.pattern[11];  // as a pen file loaded for the eraser would
    pen.StrokeBegin(0, 0, 5, 5);
    EXPECT_EQ(Wrong({"###", "###", "###"}, 4, 4), "");
}

TEST_F(PenToolTest, StrokesFarOutsideThePictureChangeNothing) {
    pen.tip = 10;
    pen.StrokeBegin(0, 0, -100000, 3);
    pen.StrokeMove(0, 0, -99000, 2000);
    // The differences from the last point, 2147483000 + 99000 across and -2147483000 - 2000 down,
    // do not fit a 32-bit int, so the segment cannot be computed in plain int.
    pen.StrokeEnd(0, 0, 2147483000, -2147483000);
    EXPECT_EQ(Wrong({}, 0, 0), "");
}

TEST(PenToolUnattached, IgnoresStrokes) {
    RedrawRequest request;
    // Without Attach the tool has no picture or toolbar, so each call has to return before it uses
    // either.
    PenTool pen(kPenKind, request);
    EXPECT_EQ(pen.StrokeBegin(1, 1, 1, 1), ActionResult::Handled);
    EXPECT_EQ(pen.StrokeMove(2, 2, 2, 2), ActionResult::Handled);
    EXPECT_EQ(pen.StrokeEnd(2, 2, 2, 2), ActionResult::Handled);
}

}  // namespace
}  // namespace dorimo
