/*
 * Drives the canvas dialog from outside, with stylus samples, fingers, keys and timer ticks, and
 * checks the tool state, the picture's pixels, the back buffer and the areas copied to the screen.
 * The fixture puts a scripted host, a recording screen and a fake reader around a real dialog, so
 * nothing here reads a picture file. A test first sets up the reader and the settings record, then
 * calls Open, and only then sends input, since opening reads the picture and takes the remembered
 * tools. The picture and the settings are shared with the dialog: tests look into both directly,
 * and some change them while the dialog is open. Closing has two halves, the answer to the
 * question and a posted close that runs once the host delivers it.
 */
#include "canvas/CanvasDialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "canvas/CanvasFixtures.h"
#include "dialogs/SaveAsDialog.h"
#include "support/ScriptedHost.h"

namespace dorimo {
namespace {

// Fills the picture as a file reader would; the next frames succeed until `framesLeft` runs out.
class FakeReader : public PictureReader {
  public:
    // A failing load returns before touching the picture, so what the dialog shows afterwards is
    // its own doing. Otherwise the picture is all white, which lets tests take any other colour as
    // something drawn. The delay of 120 ms is the step by which the animation test advances the
    // clock.
    bool Reopen(Picture& picture) override {
        ++reopens;
        if (!loads) return false;
        testing::MakePicture(picture, width, height, 0xFFFFFF);
        picture.kind = kind;
        picture.frameCount = frameCount;
        picture.frameDelayMs = 120;
        return true;
    }
    // The budget is framesLeft and not frameCount, so a test can make an animation fail before its
    // last frame.
    bool NextFrame(Picture& picture) override {
        if (framesLeft == 0) return false;
        --framesLeft;
        ++picture.currentFrame;
        return true;
    }
    bool loads = true;
    int width = 100, height = 100;
    PictureKind kind = PictureKind::Jpeg;
    int frameCount = 1;
    int framesLeft = 5;
    int reopens = 0;
};

// The dialog is declared after the objects handed to it, so it is destroyed before them and can
// still use them while it cleans up.
class CanvasDialogTest : public ::testing::Test {
  protected:
    // Settings that are taken over at opening must be in the record before this call. Called
    // again, it constructs the new dialog before the old one is destroyed, and Initialise runs
    // after both.
    void Open() {
        dialog = std::make_unique<CanvasDialog>(host, screen, reader, picture, settings);
        dialog->SetCloseWindow([this] { ++windowCloses; });
        dialog->Initialise(240, 294);
    }
    const CanvasView& View() { return dialog->view(); }
    Rect Strip() { return dialog->toolbar().Area(); }
    void Tap(int x, int y) {
        dialog->StylusDown(x, y);
        dialog->StylusUp(x, y);
    }
    // The button steps through the tools in the order view, pen, eraser, fill. This selects the
    // pen only from the view tool a fresh dialog starts with; a second call would give the eraser.
    void SelectPen() { Tap(Strip().x + 20, Strip().y + 20); }
    // A window point over picture point (x, y) at zoom 1.
    int WindowX(int x) { return View().picX + x; }
    // Holds only while the picture is not scrolled. The default 100 × 100 picture starts at window
    // y 97, so picture row 50 is window row 147.
    int WindowY(int y) { return View().picY + y; }
    // Entries keep the order of the calls, which matters when a key is bound twice, because the
    // first match wins.
    void Bind(int keyCode, KeyAction action) {
        KeyTable& keys = settings.keyTable;
        keys.entries[keys.keyCount++] = {keyCode, action};
    }

    ScriptedHost host;
    testing::RecordingScreen screen;
    FakeReader reader;
    Picture picture;
    SettingsRecord settings;
    std::unique_ptr<CanvasDialog> dialog;
    int windowCloses = 0;
};

TEST_F(CanvasDialogTest, OpensAnEditablePictureReadAgainWithAnUndoSurface) {
    Open();
    EXPECT_EQ(reader.reopens, 1);
    EXPECT_TRUE(dialog->initialised());
    EXPECT_TRUE(picture.HasUndoSurface());
    const DrawState& s = dialog->state();
    EXPECT_EQ(s.editable, 1);
    EXPECT_EQ(s.undoSurface, 1);
    EXPECT_EQ(s.tool, kToolView);
    EXPECT_EQ(s.tab, kTabTool);
    // The picture is centred in the 240 × 294 window: (240 - 100) / 2 = 70 and (294 - 100) / 2 =
    // 97.
    EXPECT_EQ(View().picX, 70);
    EXPECT_EQ(View().picY, 97);
    ASSERT_FALSE(screen.copies.empty());
    EXPECT_EQ(screen.copies.back().area, (Rect{0, 0, 240, 294}));
    EXPECT_FALSE(host.HasTimer(*dialog, CanvasDialog::kAnimationTimer));
}

TEST_F(CanvasDialogTest, APictureThatFailsToLoadShowsTheNotice) {
    reader.loads = false;
    Open();
    EXPECT_TRUE(picture.IsLoaded());
    // The notice is itself a loaded picture of 200 × 30 that takes the place of the missing one,
    // and it cannot be drawn on.
    EXPECT_EQ(picture.width(), 200);
    EXPECT_EQ(picture.height(), 30);
    EXPECT_EQ(dialog->state().editable, 0);
    EXPECT_EQ(dialog->state().tab, kTabColour);
}

TEST_F(CanvasDialogTest, AnimationsStepWithTheTimerAndCannotBeDrawnOn) {
    reader.kind = PictureKind::Gif;
    reader.frameCount = 3;
    // One frame is left: the tick at 120 ms uses it up, and the tick at 240 ms finds none, so the
    // notice replaces the picture and the timer must stop.
    reader.framesLeft = 1;
    Open();
    EXPECT_EQ(dialog->state().editable, 0);
    ASSERT_TRUE(host.HasTimer(*dialog, CanvasDialog::kAnimationTimer));
    Tap(WindowX(50), WindowY(50));  // pans: nothing is drawn
    EXPECT_EQ(picture.ReadPixel(50, 50), 0xFFFFFFu);
    EXPECT_TRUE(host.HasTimer(*dialog, CanvasDialog::kAnimationTimer));
    host.AdvanceClock(120);
    EXPECT_EQ(picture.currentFrame, 1);
    EXPECT_TRUE(host.HasTimer(*dialog, CanvasDialog::kAnimationTimer));
    host.AdvanceClock(120);  // the next frame fails
    EXPECT_EQ(picture.width(), 200);
    EXPECT_EQ(picture.height(), 30);
    EXPECT_FALSE(host.HasTimer(*dialog, CanvasDialog::kAnimationTimer));
}

TEST_F(CanvasDialogTest, RoutesTheStylusByWhatItTouches) {
    Open();
    dialog->StylusDown(Strip().x + 20, Strip().y + 20);
    // The mode is fixed by where the stylus goes down: 2 on the toolbar, 3 on the picture with a
    // drawing tool, 1 for panning. It falls back to 0 at the lift.
    EXPECT_EQ(dialog->pointerMode(), 2);
    dialog->StylusUp(Strip().x + 20, Strip().y + 20);
    EXPECT_EQ(dialog->pointerMode(), 0);
    EXPECT_EQ(dialog->state().tool, kToolPen);
    dialog->StylusDown(WindowX(50), WindowY(50));
    EXPECT_EQ(dialog->pointerMode(), 3);
    dialog->StylusUp(WindowX(50), WindowY(50));
    EXPECT_EQ(picture.ReadPixel(50, 50), 0x000000u);
    EXPECT_EQ(dialog->state().modified, 1);
    // The picture covers window x 70 to 169 and y 97 to 196, so this point lies outside it and
    // pans although the pen is selected.
    dialog->StylusDown(5, 5);  // grey around the picture: panning
    EXPECT_EQ(dialog->pointerMode(), 1);
    dialog->StylusUp(5, 5);
}

TEST_F(CanvasDialogTest, ALiftOutsideThePictureEndsTheStroke) {
    Open();
    SelectPen();
    dialog->StylusDown(WindowX(90), WindowY(50));
    dialog->StylusMove(WindowX(99), WindowY(50));
    // The last picture column is 99, so this sample and the lift are 31 columns beyond the edge.
    // The stroke must still be finished and count as a change.
    dialog->StylusMove(WindowX(130), WindowY(50));
    dialog->StylusUp(WindowX(130), WindowY(50));
    EXPECT_EQ(dialog->state().modified, 1);
    EXPECT_EQ(picture.ReadPixel(95, 50), 0x000000u);
}

// A fill redraws only what it painted and the strip, and that is all that changes: the window
// shows the same as after a full redraw. At zoom 4 on a scrolled picture the painted box lies
// across zoomed pixels that the lift's window point does not start.
TEST_F(CanvasDialogTest, AFillRefreshesWhatItPaintedAndNoMore) {
    struct Case {
        int steps;  // of the zoom keys from 1:1
        ZoomStep zoom;
    };
    // Two steps up from 1:1 pass 2 and reach 4; one step down gives 1/2.
    for (const Case& c : {Case{2, {4, 1}}, Case{-1, {1, 2}}}) {
        Open();
        for (int i = 0; i < 3; ++i) Tap(Strip().x + 20, Strip().y + 20);  // view, pen, eraser, fill
        ASSERT_EQ(dialog->state().tool, kToolFill);
        // Draws a closed square outline through 20 and 40, two rows and two columns at once, by
        // swapping the coordinates. It keeps the fill in: (21, 21) turns black while (41, 41)
        // stays white.
        for (int x = 20; x <= 40; ++x) {
            for (int y : {20, 40}) {
                picture.WritePixel(x, y, 0);
                picture.WritePixel(y, x, 0);
            }
        }
        dialog->StepZoom(c.steps);
        ASSERT_EQ(dialog->state().zoomStep(), c.zoom);
        dialog->Paint();
        // Inside the box, off the start of its pixel's zoomed square (at 1/2 the middle of a
        // block is taken).
        const int inside = c.zoom.magnification - 1;
        const int x = View().picX + c.zoom.ScreenOf(30 - View().scrollX) + inside;
        const int y = View().picY + c.zoom.ScreenOf(30 - View().scrollY) + inside / 2;
        const std::optional<Point> at = View().PicturePointAt(picture, x, y, c.zoom);
        // The tap must land strictly inside the outline. On the line or outside it the fill would
        // paint another region and the later checks would mean nothing.
        ASSERT_TRUE(at && at->x > 20 && at->x < 40 && at->y > 20 && at->y < 40);
        // Forgets the copies made by opening and zooming, so that only those of the tap are
        // measured.
        screen.copies.clear();
        Tap(x, y);
        ASSERT_EQ(picture.ReadPixel(21, 21), 0x000000u);  // the black pen colour
        ASSERT_EQ(picture.ReadPixel(41, 41), 0xFFFFFFu);
        // A full redraw would copy 240 × 294 = 70560 pixels, far over the limit of 10000. The
        // outlined box is 21 picture pixels wide, at zoom 4 84 × 84 = 7056, and so stays below it.
        for (const testing::RecordingScreen::Copy& copy : screen.copies) {
            EXPECT_LT(copy.area.w * copy.area.h, 100 * 100)
                << "a copy of " << copy.area.w << " × " << copy.area.h;
        }
        const PixelBuffer back = View().BackBuffer();
        // The bytes have to be copied out, because the full redraw that follows writes into the
        // same buffer.
        const std::vector<std::uint8_t> shown(back.bits, back.bits + back.byteSize);
        dialog->Paint();
        EXPECT_EQ(std::memcmp(shown.data(), back.bits, shown.size()), 0)
            << "zoom " << c.zoom.magnification << "/" << c.zoom.reduction;
    }
}

// Undo exchanges the picture's two surfaces: the view and the pen must find the new one.
TEST_F(CanvasDialogTest, UndoShowsThePictureBeforeTheStrokeAndTheNextStrokeDrawsOnIt) {
    Open();
    SelectPen();
    const auto shown = [this](int x, int y) {
        // Reads the back buffer and not the picture, so a view still drawing from the exchanged
        // surface shows up even when the picture itself is right.
        return ReadPixel(View().BackBuffer(), WindowX(x), WindowY(y));
    };
    const auto undo = [this] { Tap(Strip().x + 20, Strip().y + 100); };
    Tap(WindowX(30), WindowY(30));
    ASSERT_EQ(picture.ReadPixel(30, 30), 0x000000u);
    undo();
    EXPECT_EQ(picture.ReadPixel(30, 30), 0xFFFFFFu);
    EXPECT_EQ(shown(30, 30), 0xFFFFFFu);
    Tap(WindowX(60), WindowY(60));
    EXPECT_EQ(picture.ReadPixel(60, 60), 0x000000u);
    // If the pen still drew on the surface from before the undo, the first dot would come back
    // together with the second.
    EXPECT_EQ(picture.ReadPixel(30, 30), 0xFFFFFFu);
    EXPECT_EQ(shown(60, 60), 0x000000u);
    undo();
    EXPECT_EQ(picture.ReadPixel(60, 60), 0xFFFFFFu);
    EXPECT_EQ(shown(60, 60), 0xFFFFFFu);
}

TEST_F(CanvasDialogTest, TheEyedropperPicksForTheCurrentTool) {
    Open();
    picture.WritePixel(10, 10, 0x123456);
    Bind(0x70, KeyAction::Eyedropper);
    SelectPen();
    // The eyedropper lasts while its key is held. The key is released before the toolbar tap below
    // and pressed again afterwards, so each pick goes to the tool selected at that moment.
    dialog->KeyDown(0x70);
    Tap(WindowX(10), WindowY(10));
    EXPECT_EQ(dialog->state().pen.colour, 0x123456u);
    EXPECT_EQ(picture.ReadPixel(10, 10), 0x123456u);  // nothing drawn
    dialog->KeyUp(0x70);
    Tap(Strip().x + 20, Strip().y + 20);  // eraser
    dialog->KeyDown(0x70);
    Tap(WindowX(10), WindowY(10));
    EXPECT_EQ(dialog->state().eraser.colour, 0x123456u);
}

TEST_F(CanvasDialogTest, KeysActThroughTheFirstMatchingEntry) {
    // Both entries have the same code. Pressing it must zoom in only, so the zoom ends at 2 and
    // not back at 1.
    Bind(0x26, KeyAction::ZoomIn);
    Bind(0x26, KeyAction::ZoomOut);
    Bind(0x28, KeyAction::ZoomOut);
    Open();
    dialog->KeyDown(0x26);
    dialog->KeyUp(0x26);
    EXPECT_EQ(dialog->state().zoom, 2);
    // 100 picture pixels at zoom 2 take 200 window pixels, which still fit in the width of 240.
    EXPECT_EQ(View().visW, 200);
    dialog->KeyUp(0x41);  // not in the table
    EXPECT_EQ(dialog->state().zoom, 2);
    // No KeyDown came before, which shows that zooming acts at the release.
    dialog->KeyUp(0x28);
    EXPECT_EQ(dialog->state().zoom, 1);
    EXPECT_EQ(View().picX, 70);
}

TEST_F(CanvasDialogTest, SlowPansAtZoomEightMoveByWholePicturePixels) {
    reader.width = 640;
    reader.height = 480;
    Bind(0x26, KeyAction::ZoomIn);
    Open();
    // It opens whole at 1/3; five steps up are 1/2, 1, 2, 4 and 8.
    for (int i = 0; i < 5; ++i) dialog->KeyUp(0x26);
    ASSERT_EQ(dialog->state().zoomStep(), ZoomStep{8});
    const int scroll = View().scrollX;
    dialog->StylusDown(150, 150);
    // One picture pixel is 8 window pixels here. Moves of 3 and then 5 add up to 8 and scroll by
    // one; rounded separately, 3 / 8 and 5 / 8 would both give 0 and a slow drag would not move
    // the picture at all.
    dialog->StylusMove(153, 150);
    EXPECT_EQ(View().scrollX, scroll);
    dialog->StylusMove(158, 150);
    EXPECT_EQ(View().scrollX, scroll - 1);
    dialog->StylusUp(158, 150);
}

TEST_F(CanvasDialogTest, PenSkipPreventionStillDrawsATap) {
    settings.penSkipGuard = 1;
    Open();
    SelectPen();
    EXPECT_EQ(dialog->state().tool, kToolPen);
    // A tap brings no further sample to compare with, yet the point must not be held back for
    // good.
    Tap(WindowX(40), WindowY(40));
    EXPECT_EQ(picture.ReadPixel(40, 40), 0x000000u);
}

TEST_F(CanvasDialogTest, PenSkipPreventionDropsASampleThatJumps) {
    settings.penSkipGuard = 1;
    Open();
    SelectPen();
    // Along row 40 from x 10 to 30 with one sample 25 pixels off the line.
    dialog->StylusDown(WindowX(10), WindowY(40));
    dialog->StylusMove(WindowX(15), WindowY(40));
    dialog->StylusMove(WindowX(18), WindowY(65));
    dialog->StylusMove(WindowX(20), WindowY(40));
    dialog->StylusMove(WindowX(25), WindowY(40));
    dialog->StylusUp(WindowX(30), WindowY(40));
    // The row has to be black without a gap, so the stroke goes on from column 15 to column 20
    // across the dropped sample.
    for (int x = 10; x <= 30; ++x) EXPECT_EQ(picture.ReadPixel(x, 40), 0x000000u) << x;
    // Starts at 45 to stay clear of the width of the stroke along row 40.
    for (int y = 45; y <= 65; ++y) EXPECT_EQ(picture.ReadPixel(18, y), 0xFFFFFFu) << y;

    // The record is changed while the dialog is open, and the very next stroke follows it.
    settings.penSkipGuard = 0;  // without it the jump is drawn
    dialog->StylusDown(WindowX(10), WindowY(80));
    dialog->StylusMove(WindowX(18), WindowY(55));
    dialog->StylusUp(WindowX(25), WindowY(80));
    EXPECT_LT(RedOf(picture.ReadPixel(18, 55)), 40);  // anti-aliased, nearly black
}

// Unsaved changes are asked about with three answers. Cancel keeps everything, and so does a save
// that does not happen: this picture has no file of its own, and the file dialog is cancelled.
TEST_F(CanvasDialogTest, ClosingCancelledOrWithoutASaveKeepsEverything) {
    Open();
    SelectPen();
    Tap(WindowX(30), WindowY(30));
    // A marker: storing the tools would write the pen's density of 255 here, so a 0 at the end
    // shows that no cleanup took place.
    settings.penDensity = 0;
    for (MessageAnswer answer : {MessageAnswer::Cancel, MessageAnswer::Yes}) {
        host.QueueAnswer(answer);
        EXPECT_FALSE(dialog->CloseWithConfirmation());
        host.QueueAnswer(answer);
        EXPECT_FALSE(dialog->ConfirmWindowClose());
    }
    // Two answers through two ways of closing make four questions. Only the two Yes answers go on
    // to the file dialog.
    ASSERT_EQ(host.messages().size(), 4u);
    EXPECT_EQ(host.messages()[0].text, CanvasFile::kCloseQuestion);
    EXPECT_EQ(host.messages()[0].buttons, MessageButtons::SaveDiscardCancel);
    ASSERT_EQ(host.dialogs().size(), 2u);
    EXPECT_EQ(host.dialogs()[0].model, typeid(SaveAsDialog));
    EXPECT_EQ(host.PendingCloses(), 0u);
    EXPECT_EQ(dialog->state().modified, 1);
    EXPECT_EQ(picture.ReadPixel(30, 30), 0x000000u);
    EXPECT_EQ(settings.penDensity, 0);
}

TEST_F(CanvasDialogTest, ClosingWithoutSavingStoresTheToolsOnce) {
    Open();
    SelectPen();
    Tap(WindowX(30), WindowY(30));
    host.QueueAnswer(MessageAnswer::No);
    EXPECT_TRUE(dialog->CloseWithConfirmation());
    EXPECT_EQ(dialog->state().modified, 0);
    // The window is not closed inside the call that asks; the close is posted and runs when the
    // host delivers it.
    host.DeliverPosted();
    EXPECT_EQ(windowCloses, 1);
    EXPECT_EQ(settings.penDensity, 255);
    // Another marker: neither the later window close nor the destructor may store the tools over
    // it. No answer is queued, as nothing is modified any more.
    settings.penDensity = 7;
    EXPECT_TRUE(dialog->ConfirmWindowClose());
    dialog.reset();
    EXPECT_EQ(settings.penDensity, 7);  // cleaned up once only
}

TEST_F(CanvasDialogTest, ClosingWithoutChangesAsksNothing) {
    Open();
    EXPECT_TRUE(dialog->CloseWithConfirmation());
    EXPECT_TRUE(host.messages().empty());
    host.DeliverPosted();
    EXPECT_EQ(windowCloses, 1);
}

TEST_F(CanvasDialogTest, TheHelpTextIsShownWithOk) {
    Open();
    dialog->ShowHelp();
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages()[0].buttons, MessageButtons::Ok);
    // Six characters of one UTF-16 unit each, so the cut falls exactly at their end.
    EXPECT_EQ(host.messages()[0].text.substr(0, 6), u"ツールバーは");
}

TEST_F(CanvasDialogTest, RememberedPenSettingsAreTakenWhenTheDensityIsSet) {
    settings.penAntialias = 0;
    settings.penDensity = 100;
    settings.penTip = 5;
    settings.eraserDensity = 0;
    settings.eraserTip = 9;
    Open();
    EXPECT_EQ(dialog->pen().density, 100);
    EXPECT_EQ(dialog->pen().tip, 5);
    // An antialias value of 0 is a real choice and is taken over; only the density decides whether
    // the record counts.
    EXPECT_EQ(dialog->pen().antialias, 0);
    EXPECT_EQ(dialog->eraser().tip, 1);  // a density of 0 means nothing is remembered
}

TEST_F(CanvasDialogTest, ResizingRecreatesTheBackBufferAndKeepsTheToolbarInside) {
    Open();
    dialog->Resize(480, 600);
    EXPECT_EQ(View().viewW, 480);
    EXPECT_EQ(View().BackBuffer().width, 480);
    EXPECT_EQ(View().BackBuffer().height, 600);
    EXPECT_EQ(screen.copies.back().area, (Rect{0, 0, 480, 600}));
}

// ---- touch

// Fingers as a touch event leaves them, at `ms`.
void Fingers(CanvasDialog& dialog, std::initializer_list<Finger> fingers, std::uint64_t ms) {
    // The list holds every finger still down, not a change: a finger that is absent has lifted,
    // and an empty list means all have.
    const std::vector<Finger> down(fingers);
    dialog.Touch(down, ms);
}

TEST_F(CanvasDialogTest, OneFingerDrawsOnceItMovesOrLifts) {
    Open();
    SelectPen();
    Fingers(*dialog, {{1, WindowX(10), WindowY(10)}}, 0);
    Fingers(*dialog, {{1, WindowX(13), WindowY(12)}}, 10);  // still within the threshold
    // Nothing may be drawn yet, since a second finger could still turn this into a zoom or a pan.
    EXPECT_EQ(picture.ReadPixel(10, 10), 0xFFFFFFu);
    Fingers(*dialog, {{1, WindowX(40), WindowY(10)}}, 20);
    // Column 25 lies between the first touch and the new place, so the part held back is drawn as
    // well.
    EXPECT_EQ(picture.ReadPixel(25, 10), 0x000000u);
    Fingers(*dialog, {}, 30);
    EXPECT_EQ(dialog->history().StepCount(), 1u);
    EXPECT_TRUE(dialog->state().modified);
    Fingers(*dialog, {{2, WindowX(50), WindowY(60)}}, 40);  // a tap
    Fingers(*dialog, {}, 50);
    EXPECT_EQ(picture.ReadPixel(50, 60), 0x000000u);
    EXPECT_EQ(dialog->history().StepCount(), 2u);
}

// Spreading two fingers from 100 to 160 pixels apart takes two zoom steps (1.25 each) around
// their middle, whose picture point stays under it; moving them pans; nothing is drawn.
TEST_F(CanvasDialogTest, TwoFingersZoomAroundTheirMiddleAndPanWithoutDrawing) {
    reader.width = 200;
    reader.height = 200;
    Open();
    SelectPen();
    ASSERT_EQ(dialog->state().zoomStep(), kOneToOne);
    const int mx = 120, my = 150;
    const auto pointAt = [this](int x, int y) {
        return View().PicturePointAt(picture, x, y, dialog->state().zoomStep()).value();
    };
    const Point before = pointAt(mx, my);
    Fingers(*dialog, {{1, mx - 50, my}}, 0);
    Fingers(*dialog, {{1, mx - 50, my}, {2, mx + 50, my}}, 10);
    // The distance grows from 110 to 160 in six events. Two steps need 1.25 × 1.25 = 1.56 times
    // the starting 100, which 160 passes; a third would need 195.
    for (int half = 55; half <= 80; half += 5) {
        Fingers(*dialog, {{1, mx - half, my}, {2, mx + half, my}}, 10 + half);
    }
    EXPECT_EQ(dialog->state().zoomStep(), (ZoomStep{4, 1}));
    const Point zoomed = pointAt(mx, my);
    EXPECT_LE(std::abs(zoomed.x - before.x), 1);
    EXPECT_LE(std::abs(zoomed.y - before.y), 1);
    for (int d = 4; d <= 40; d += 4) {
        // Both fingers move alike and stay 160 apart, so the zoom holds. The 40 window pixels are
        // 10 picture pixels at zoom 4.
        Fingers(*dialog, {{1, mx - 80 + d, my + d}, {2, mx + 80 + d, my + d}}, 100 + d);
    }
    const Point panned = pointAt(mx + 40, my + 40);
    EXPECT_LE(std::abs(panned.x - zoomed.x), 1);
    EXPECT_LE(std::abs(panned.y - zoomed.y), 1);
    Fingers(*dialog, {}, 200);
    EXPECT_EQ(dialog->history().StepCount(), 0u);
    EXPECT_FALSE(dialog->state().modified);
}

TEST_F(CanvasDialogTest, ATwoFingerTapTakesBackTheLastStepAndAHoldDoesNot) {
    Open();
    SelectPen();
    const auto stroke = [this] {
        dialog->StylusDown(WindowX(10), WindowY(30));
        dialog->StylusUp(WindowX(90), WindowY(30));
    };
    const auto twoFingers = [this](std::uint64_t down, std::uint64_t up) {
        Fingers(*dialog, {{1, WindowX(20), WindowY(70)}}, down);
        // The fingers of a real tap neither land nor lift together, so each end is spread over 5
        // ms. The one that stays a little longer must not begin a stroke.
        Fingers(*dialog, {{1, WindowX(20), WindowY(70)}, {2, WindowX(60), WindowY(70)}}, down + 5);
        Fingers(*dialog, {{2, WindowX(60), WindowY(70)}}, up);
        Fingers(*dialog, {}, up + 5);
    };
    stroke();
    ASSERT_EQ(picture.ReadPixel(50, 30), 0x000000u);
    twoFingers(1000, 1100);
    EXPECT_EQ(picture.ReadPixel(50, 30), 0xFFFFFFu);
    EXPECT_EQ(picture.ReadPixel(20, 70), 0xFFFFFFu);  // the fingers drew nothing
    stroke();
    // 600 ms down is a hold, where the 100 ms before were a tap, so the stroke just redrawn stays.
    twoFingers(2000, 2600);
    EXPECT_EQ(picture.ReadPixel(50, 30), 0x000000u);
}

// A tablet's pressure narrows the pen's stroke (a stroke without one is drawn at full size), and
// its eraser end erases with the eraser's colour while the tool is still the pen.
TEST_F(CanvasDialogTest, ATabletsEraserEndErasesAndItsPressureNarrowsTheStroke) {
    Open();
    SelectPen();
    const auto stroke = [this](int y, CanvasDialog::StylusTool stylus) {
        // The stylus kind has to be set before the stylus goes down, so that the whole stroke is
        // drawn with it.
        dialog->SetStylus(stylus);
        dialog->StylusDown(WindowX(10), WindowY(y));
        dialog->StylusMove(WindowX(50), WindowY(y));
        dialog->StylusUp(WindowX(90), WindowY(y));
    };
    // Rows darkened across the stroke's middle column.
    const auto thickness = [this](int y) {
        int rows = 0;
        // Adds 1 for each dark row among the 25 around y. The strokes lie 30 rows apart, so their
        // ranges, such as 8 to 32 and 38 to 62, do not overlap.
        for (int r = y - 12; r <= y + 12; ++r) rows += RedOf(picture.ReadPixel(50, r)) < 200;
        return rows;
    };
    for (int i = 0; i < 10; ++i) dialog->RunAction(KeyAction::NextItem);
    ASSERT_EQ(dialog->pen().tip, 10);  // the widest of the run of tips 0 to 10
    stroke(20, {1.0f, false});
    stroke(50, {0.1f, false});
    stroke(80, {});
    EXPECT_GT(thickness(20), thickness(50) + 4);
    EXPECT_GE(thickness(50), 1);
    EXPECT_EQ(thickness(80), thickness(20));
    // Goes over the black stroke on row 20, where erasing is visible.
    stroke(20, {1.0f, true});
    EXPECT_EQ(picture.ReadPixel(50, 20), dialog->state().eraser.colour);
    EXPECT_EQ(dialog->state().tool, kToolPen);
    // Three pen strokes and the erasing one; changing the tip adds no step.
    EXPECT_EQ(dialog->history().StepCount(), 4u);
}

}  // namespace
}  // namespace dorimo
