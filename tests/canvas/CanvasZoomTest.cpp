// The canvas below 1:1: the toolbar's zoom cell and keys reaching the reductions, the view
// showing each block's mean and mapping the pointer into the block, and the canvas opening a
// large picture whole and drawing where the pointer is at every zoom.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "canvas/CanvasDialog.h"
#include "canvas/CanvasFixtures.h"
#include "picture/PixelTesting.h"
#include "support/ScriptedHost.h"

namespace dorimo {
namespace {

using R = ActionResult;

// The magnification stays 1 below 1:1, and the second number says how many picture pixels one view
// pixel spans in each direction.
constexpr ZoomStep Reduced(int r) {
    return {1, r};
}

// A picture of odd size whose neighbouring pixels all differ.
void MakeGrainyPicture(Picture& picture, int width, int height) {
    testing::MakePicture(picture, width, height);
    std::uint32_t noise = 99;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The unsigned product wraps at 32 bits by definition, and the fixed seed gives the
            // same picture on each run. The shift drops the lowest 8 bits, which vary least in
            // such a generator, and the mask keeps a 24-bit colour.
            noise = noise * 1103515245 + 12345;
            picture.WritePixel(x, y, noise >> 8 & 0xFFFFFF);
        }
    }
}

class ZoomToolbarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::MakePicture(picture, 64, 48, 0x336699);
        toolbar.SetCanvas(picture, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(toolbar.Init(240, 294, true, false));
        toolbar.SetPicture(&picture.palette, picture.paletteCount);
    }
    // Presses in the zoom cell, moves once by dy and releases there. A positive dy, downwards,
    // zooms out; the result returned is that of the release.
    R DragZoomCell(int dy) {
        const Rect strip = toolbar.Area();
        toolbar.PointerDown(20, strip.y + 60);
        toolbar.PointerMove(20, strip.y + 60 + dy);
        return toolbar.PointerUp(20, strip.y + 60 + dy);
    }
    // The zoom cell's face in the toolbar image.
    std::vector<COLORREF> ZoomCellFace() const {
        std::vector<COLORREF> face;
        for (int y = 80; y < 120; ++y) {
            for (int x = 0; x < 40; ++x) face.push_back(ReadPixel(toolbar.Image(), x, y));
        }
        return face;
    }

    Picture picture;
    CanvasToolbar toolbar;
};

TEST_F(ZoomToolbarTest, TheZoomCellsDragGoesOnBelowOneToOneAStepPer20Pixels) {
    struct Case {
        ZoomStep from;
        int dy;
        ZoomStep to;
    };
    // Whole multiples of 20 count and the rest is dropped. From 4, a drag of 70 is three steps: 2,
    // 1, 1/2. From 1/3, a drag of -65 is three steps the other way: 1/2, 1, 2. The drag of 400
    // would be twenty steps and stops at 1/32.
    const Case cases[] = {
        {kOneToOne, 25, Reduced(2)},    {kOneToOne, 45, Reduced(3)},
        {ZoomStep{4}, 70, Reduced(2)},  {kOneToOne, 400, Reduced(32)},
        {Reduced(3), -65, ZoomStep{2}}, {Reduced(24), -25, Reduced(16)},
    };
    for (const Case& c : cases) {
        toolbar.SetZoom(c.from);
        EXPECT_EQ(DragZoomCell(c.dy), R::ZoomChanged);
        EXPECT_EQ(toolbar.state().zoomStep(), c.to)
            << "from 1/" << c.from.reduction << " by " << c.dy;
        // The step reported is the one from before the whole drag, not an intermediate one, which
        // is what a view needs as the old step when it rezooms.
        EXPECT_EQ(toolbar.ZoomBeforeChange(), c.from);
    }
}

TEST_F(ZoomToolbarTest, TheZoomCellShowsEachReductionsOwnLabel) {
    const std::vector<COLORREF> oneToOne = ZoomCellFace();
    toolbar.SetZoom(Reduced(2));
    // The face is copied out, because the next SetZoom paints over the same part of the toolbar
    // image.
    const std::vector<COLORREF> half = ZoomCellFace();
    toolbar.SetZoom(Reduced(32));
    EXPECT_NE(half, oneToOne);
    EXPECT_NE(ZoomCellFace(), half);
}

TEST_F(ZoomToolbarTest, TheHandheldsKeysStillGoRoundAndStepBelowOneToOne) {
    EXPECT_EQ(toolbar.KeyUp(KeyAction::ZoomOut), R::ZoomChanged);
    EXPECT_EQ(toolbar.state().zoomStep(), ZoomStep{32});  // before 1 comes 32, as on the handheld
    // The key wraps from 1:1 to 32, so the test enters the reductions through SetZoom. Once there,
    // zooming out goes from 1/2 to 1/3, and zooming in twice leads back through 1/2 to 1:1.
    toolbar.SetZoom(Reduced(2));
    toolbar.KeyUp(KeyAction::ZoomOut);
    EXPECT_EQ(toolbar.state().zoomStep(), Reduced(3));
    toolbar.KeyUp(KeyAction::ZoomIn);
    toolbar.KeyUp(KeyAction::ZoomIn);
    EXPECT_EQ(toolbar.state().zoomStep(), kOneToOne);
    toolbar.SetZoom(Reduced(32));
    toolbar.KeyUp(KeyAction::ZoomOut);
    // There is no wrap at the small end: another zoom out at 1/32 leaves the step as it is.
    EXPECT_EQ(toolbar.state().zoomStep(), Reduced(32));
}

TEST_F(ZoomToolbarTest, StepsStopAtTheSmallestAndTheLargest) {
    EXPECT_EQ(toolbar.StepZoom(-1), R::ZoomChanged);
    EXPECT_EQ(toolbar.state().zoomStep(), Reduced(2));
    EXPECT_EQ(toolbar.state().zoom, 1);  // what the tools read stays a magnification
    // Unlike the key, StepZoom crosses 1:1 in both directions and clamps a count that is too
    // large.
    EXPECT_EQ(toolbar.StepZoom(-20), R::ZoomChanged);
    EXPECT_EQ(toolbar.state().zoomStep(), Reduced(32));
    // At the limit the result is Handled rather than ZoomChanged, so a caller can tell that there
    // is nothing to lay out again.
    EXPECT_EQ(toolbar.StepZoom(-1), R::Handled);
    EXPECT_EQ(toolbar.StepZoom(30), R::ZoomChanged);
    EXPECT_EQ(toolbar.state().zoomStep(), ZoomStep{32});
}

TEST(FitZoom, IsTheLargestStepUpToOneToOneThatShowsTheWhole) {
    EXPECT_EQ(FitZoom(100, 100, 240, 294), kOneToOne);
    EXPECT_EQ(FitZoom(240, 294, 240, 294), kOneToOne);
    // One pixel too wide is enough to leave 1:1; at 1/2 the 241 columns need 121 view pixels.
    EXPECT_EQ(FitZoom(241, 294, 240, 294), Reduced(2));
    // At 1/3 the width would need 1334 of the 1200 available, while at 1/4 it needs 1000 and the
    // height 750.
    EXPECT_EQ(FitZoom(4000, 3000, 1200, 900), Reduced(4));
    EXPECT_EQ(FitZoom(640, 480, 240, 294), Reduced(3));
    // Even 1/32 leaves 3125 columns for a view of 240. The smallest step is returned anyway, so a
    // caller cannot count on the whole picture fitting.
    EXPECT_EQ(FitZoom(100000, 10, 240, 294), Reduced(32));
}

class ZoomViewTest : public ::testing::Test {
  protected:
    void Open(int width, int height) {
        MakeGrainyPicture(picture, width, height);
        toolbar.SetCanvas(picture, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(toolbar.Init(240, 294, true, false));
        ASSERT_TRUE(view.Place(0, 0, 240, 294));
        view.LayoutInitial(picture);
    }
    void SetZoom(ZoomStep zoom) {
        const ZoomStep old = toolbar.state().zoomStep();
        toolbar.SetZoom(zoom);
        view.Rezoom(picture, old, zoom);
    }
    COLORREF Back(int x, int y) const { return ReadPixel(view.BackBuffer(), x, y); }
    // Empty when every pixel of the picture's part of the view is its block's mean and the rest
    // of the view, away from the toolbar, is grey.
    std::string FirstWrongPixel() const {
        // Only the reduction is used here, so the check suits 1:1 and below, not magnified steps.
        // It needs a full redraw beforehand, as it reads the back buffer.
        const int r = toolbar.state().zoomStep().reduction;
        const Rect shown{view.picX, view.picY, view.visW, view.visH};
        const Rect strip = toolbar.Area();
        for (int y = 0; y < view.viewH; ++y) {
            // Columns up to the toolbar strip's right edge are skipped, because the toolbar covers
            // the picture there.
            for (int x = strip.x + strip.w; x < view.viewW; ++x) {
                // Scroll positions are in picture pixels, so view column x shows the block
                // starting at scrollX + (x - picX) * r. With r = 3, the tenth column right of picX
                // starts 30 pixels after scrollX.
                const COLORREF expected =
                    shown.Contains(x, y)
                        ? testing::BlockMean(picture.Surface(), view.scrollX + (x - view.picX) * r,
                                             view.scrollY + (y - view.picY) * r, r)
                              .value()
                        : 0x808080;
                if (Back(x, y) != expected) {
                    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
                }
            }
        }
        return {};
    }

    Picture picture;
    CanvasToolbar toolbar;
    CanvasView view;
    testing::RecordingScreen screen;
};

TEST_F(ZoomViewTest, EveryReductionShowsTheMeanOfEachBlock) {
    // Neither 641 nor 479 is divisible by any of the reductions, so the last column and row of
    // blocks are always cut short and their means cover fewer pixels.
    Open(641, 479);
    for (int r : {2, 3, 4, 6, 8, 12, 16, 24, 32}) {
        SetZoom(Reduced(r));
        view.RedrawAll(picture, toolbar, screen, false);
        EXPECT_EQ(FirstWrongPixel(), "") << "at 1/" << r;
        // A partial block still takes a view pixel, so the width is rounded up: at 1/3 it is 643 /
        // 3 = 214, at 1/32 it is 21, and at 1/2 the 321 columns are capped at the view's 240.
        EXPECT_EQ(view.visW, std::min<int>(240, (641 + r - 1) / r));
    }
}

TEST_F(ZoomViewTest, APictureSmallerThanTheViewIsShownReducedInTheMiddle) {
    Open(50, 31);
    SetZoom(Reduced(4));
    view.RedrawAll(picture, toolbar, screen, false);
    EXPECT_EQ(view.visW, 13);
    EXPECT_EQ(view.visH, 8);
    // The spare width of 240 - 13 = 227 is odd and cannot be halved evenly, hence the tolerance of
    // one pixel.
    EXPECT_NEAR(view.picX + view.visW / 2.0, 120, 1);
    EXPECT_NEAR(view.picY + view.visH / 2.0, 147, 1);
    EXPECT_EQ(FirstWrongPixel(), "");
}

TEST_F(ZoomViewTest, APalettePictureShowsTheMeansOfItsColours) {
    Open(300, 200);
    const COLORREF colours[] = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF};
    picture.paletteCount = 4;
    for (int i = 0; i < 4; ++i) {
        picture.palette[i] = {RedOf(colours[i]), GreenOf(colours[i]), BlueOf(colours[i])};
    }
    for (int y = 0; y < 200; ++y) {
        // Four neighbours in a row always take four different colours, so a block mixes several
        // entries and its mean need not be a palette colour.
        for (int x = 0; x < 300; ++x) picture.WritePixel(x, y, colours[(x * 7 + y * 3) % 4]);
    }
    SetZoom(Reduced(3));
    view.RedrawAll(picture, toolbar, screen, false);
    EXPECT_EQ(FirstWrongPixel(), "");
}

TEST_F(ZoomViewTest, APartialRedrawMatchesTheFullOne) {
    Open(1001, 999);
    SetZoom(Reduced(3));
    view.Pan(picture, -17, -11, Reduced(3));
    view.RedrawAll(picture, toolbar, screen, false);
    const PixelBuffer back = view.BackBuffer();
    // The bytes are copied because the same buffer is blacked and redrawn below. Comparing all of
    // them covers the toolbar's part of the view too, so a partial redraw has to put that back as
    // well.
    const std::vector<std::uint8_t> full(back.bits, back.bits + back.byteSize);
    FillBlack(back, 0, 0, 240, 294);
    RedrawRequest request;
    request.Add({0, 0, 240, 101});
    request.Add({0, 101, 97, 193});
    request.Add({97, 101, 143, 193});
    view.RefreshRequest(picture, toolbar, screen, request);
    EXPECT_TRUE(std::equal(full.begin(), full.end(), back.bits));
}

TEST_F(ZoomViewTest, ThePointerIsOnTheMiddleOfItsBlockWithinThePicture) {
    Open(1001, 999);
    SetZoom(Reduced(4));
    const ZoomStep zoom = Reduced(4);
    const auto at = [&](int x, int y) { return view.PicturePointAt(picture, x, y, zoom); };
    EXPECT_EQ(at(view.picX, view.picY), (Point{view.scrollX + 2, view.scrollY + 2}));
    // The result is the block's start plus half a block: 10 * 4 + 2 = 42 across and 3 * 4 + 2 = 14
    // down.
    EXPECT_EQ(at(view.picX + 10, view.picY + 3), (Point{view.scrollX + 42, view.scrollY + 14}));
    EXPECT_EQ(at(view.picX - 1, view.picY), std::nullopt);
    // Scrolled to the far corner: the last blocks are cut short, their points stay inside.
    view.Pan(picture, -2000, -2000, zoom);
    // The position on the far edge still counts as inside, but below 1:1 it is held to the last
    // real pixel, (1000, 998), instead of running past the picture.
    EXPECT_EQ(at(view.picX + view.visW, view.picY + view.visH), (Point{1000, 998}));
}

TEST_F(ZoomViewTest, PanningBelowOneToOneMovesByWholeBlocks) {
    Open(1001, 999);
    SetZoom(Reduced(2));
    const int scroll = view.scrollX;
    const PanAxes moved = view.Pan(picture, 5, 0, Reduced(2));
    EXPECT_TRUE(moved.x);
    // Scrolling is counted in picture pixels, so 5 view pixels at 1/2 make 10. No movement has to
    // be saved up, because one view pixel is already a whole block.
    EXPECT_EQ(view.scrollX, scroll - 10);
}

TEST_F(ZoomViewTest, ZoomingBackToOneToOneKeepsTheMiddle) {
    Open(1001, 999);
    SetZoom(Reduced(8));  // 126 × 125: whole, centred
    EXPECT_EQ(view.scrollX, 0);
    SetZoom(kOneToOne);
    // At 1/8 a view pixel stands for 8 picture pixels, so the middle can be off by as much as one
    // block after the way back.
    EXPECT_NEAR(view.scrollX + 120, 500, 8);
    EXPECT_NEAR(view.scrollY + 147, 499, 8);
}

// Fills the picture white, as a file reader would.
class WhiteReader : public PictureReader {
  public:
    bool Reopen(Picture& picture) override {
        testing::MakePicture(picture, width, height, 0xFFFFFF);
        return true;
    }
    bool NextFrame(Picture&) override { return false; }
    // A test changes these before Open, as the size read while the dialog initialises decides the
    // opening zoom.
    int width = 640, height = 480;
};

class ZoomDialogTest : public ::testing::Test {
  protected:
    void Open() {
        // The dialog is built here rather than in SetUp, so that a test can first adjust the
        // reader and the settings.
        dialog = std::make_unique<CanvasDialog>(host, screen, reader, picture, settings);
        dialog->Initialise(240, 294);
    }
    const CanvasView& View() const { return dialog->view(); }
    void Tap(int x, int y) {
        dialog->StylusDown(x, y);
        dialog->StylusUp(x, y);
    }
    // Each tap on the tool cell moves on to another tool, and the taps repeat until the wanted one
    // is selected. The loop has no other exit, so the tool must be one that the cell reaches.
    void SelectTool(int tool) {
        const Rect strip = dialog->toolbar().Area();
        while (dialog->state().tool != tool) Tap(strip.x + 20, strip.y + 20);
    }
    // The window point over the middle of the block that holds picture pixel (x, y).
    Point WindowPointOver(int x, int y) const {
        // This is the inverse of the view's pointer mapping for reduced steps. The pixel must be
        // within the part on show; the division drops the position inside the block.
        const int r = dialog->state().zoomStep().reduction;
        return {View().picX + (x - View().scrollX) / r, View().picY + (y - View().scrollY) / r};
    }

    ScriptedHost host;
    testing::RecordingScreen screen;
    WhiteReader reader;
    Picture picture;
    SettingsRecord settings;
    // Declared last so that it is destroyed first, while the host, screen, reader, picture and
    // settings it was built with still exist.
    std::unique_ptr<CanvasDialog> dialog;
};

TEST_F(ZoomDialogTest, APictureLargerThanTheWindowOpensWholeInTheMiddle) {
    Open();
    // At 1/2 the picture would be 320 wide and not fit. At 1/3 it is 214 by 160, leaving margins
    // of (240 - 214) / 2 = 13 and (294 - 160) / 2 = 67.
    EXPECT_EQ(dialog->state().zoomStep(), Reduced(3));
    EXPECT_EQ(View().visW, 214);
    EXPECT_EQ(View().visH, 160);
    EXPECT_EQ(View().picX, 13);
    EXPECT_EQ(View().picY, 67);
    EXPECT_EQ(View().scrollX, 0);
    EXPECT_EQ(View().scrollY, 0);
}

TEST_F(ZoomDialogTest, APictureThatFitsOpensAtOneToOne) {
    // Exactly the window's size is the limit that still opens unreduced.
    reader.width = 240;
    reader.height = 294;
    Open();
    EXPECT_EQ(dialog->state().zoomStep(), kOneToOne);
}

TEST_F(ZoomDialogTest, TheZoomKeysStepFitAndReturnToOneToOne) {
    Open();
    dialog->ZoomOneToOne();
    EXPECT_EQ(dialog->state().zoomStep(), kOneToOne);
    EXPECT_EQ(View().scrollX, 200);  // the middle stays in the middle
    dialog->StepZoom(-1);
    EXPECT_EQ(dialog->state().zoomStep(), Reduced(2));
    // Two steps up from 1/2 pass through 1:1 and end at 2.
    dialog->StepZoom(2);
    EXPECT_EQ(dialog->state().zoomStep(), ZoomStep{2});
    // Fitting again gives the same corner as on opening, so nothing of the scrolling in between
    // may remain.
    dialog->ZoomToFit();
    EXPECT_EQ(dialog->state().zoomStep(), Reduced(3));
    EXPECT_EQ(View().picX, 13);
    EXPECT_EQ(View().picY, 67);
}

TEST_F(ZoomDialogTest, AStrokeAtOneQuarterLandsUnderThePointer) {
    reader.width = 2000;
    reader.height = 1500;
    Open();
    // The width decides: 2000 / 8 = 250 is over 240, while 1/12 needs 167. Three steps up then
    // pass 1/8 and 1/6 to reach 1/4.
    ASSERT_EQ(dialog->state().zoomStep(), Reduced(12));
    dialog->StepZoom(3);
    ASSERT_EQ(dialog->state().zoomStep(), Reduced(4));
    SelectTool(kToolPen);
    const Point from = WindowPointOver(900, 700), to = WindowPointOver(1100, 700);
    dialog->StylusDown(from.x, from.y);
    // The stylus moves one window pixel at a time, which is 4 picture pixels, so the pen has to
    // join the points for the row to be black without gaps.
    for (int x = from.x; x <= to.x; ++x) dialog->StylusMove(x, from.y);
    dialog->StylusUp(to.x, to.y);
    // Black along the row under the pointer, from the first block's middle to the last's; the
    // blocks lie 4 pixels apart.
    const Point start = View().PicturePointAt(picture, from.x, from.y, Reduced(4)).value();
    const Point end = View().PicturePointAt(picture, to.x, to.y, Reduced(4)).value();
    ASSERT_EQ(end.x - start.x, 4 * (to.x - from.x));
    EXPECT_NEAR(start.x, 900, 4);
    EXPECT_NEAR(start.y, 700, 4);
    for (int x = start.x; x <= end.x; ++x) EXPECT_EQ(picture.ReadPixel(x, start.y), 0u) << x;
    EXPECT_EQ(picture.ReadPixel(1000, start.y + 20), 0xFFFFFFu);
    // The 20 pixels of distance leave room for the pen's own thickness around the ends of the
    // stroke.
    EXPECT_EQ(picture.ReadPixel(start.x - 20, start.y), 0xFFFFFFu);
    EXPECT_EQ(picture.ReadPixel(end.x + 20, start.y), 0xFFFFFFu);
}

TEST_F(ZoomDialogTest, TheFillAndTheEyedropperTakeThePixelUnderThePointer) {
    // The key is set up before Open because the dialog is constructed with these settings.
    settings.keyTable.entries[0] = {0x45, KeyAction::Eyedropper};  // E
    settings.keyTable.keyCount = 1;
    Open();
    ASSERT_EQ(dialog->state().zoomStep(), Reduced(3));
    for (int y = 0; y < 480; ++y) {
        // The border at 300 is a multiple of 3, so no block at this zoom holds both colours.
        for (int x = 300; x < 640; ++x) picture.WritePixel(x, y, 0x00AA00);
    }
    SelectTool(kToolFill);
    const Point green = WindowPointOver(300, 30);
    Tap(green.x, green.y);  // the green half takes the pen's black
    // The fill starts at (301, 31) and has to cover the green area at full resolution, far from
    // the tap, while the white pixel just left of the border stays.
    EXPECT_EQ(picture.ReadPixel(500, 300), 0u);
    EXPECT_EQ(picture.ReadPixel(299, 300), 0xFFFFFFu);

    // One pixel differs from the black around it, so the result tells the pixel under the pointer
    // from the block's mean, which would be much darker.
    picture.WritePixel(301, 31, 0x0000CC);  // the middle of the block of (300, 30)
    dialog->KeyDown(0x45);
    // The tap comes while the key is held, so it picks a colour for the pen instead of filling.
    Tap(green.x, green.y);
    dialog->KeyUp(0x45);
    EXPECT_EQ(dialog->state().pen.colour, 0x0000CCu);
}

}  // namespace
}  // namespace dorimo
