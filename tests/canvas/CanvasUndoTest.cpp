// The undo history as the canvas uses it: strokes, fills, the colour commands and the turns and
// resizes of the picture, each one step, taken back and forward with every pixel, the size, the
// palette, its count and the transparency.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "canvas/CanvasDialog.h"
#include "canvas/FileCanvas.h"
#include "canvas/PictureFiles.h"
#include "dialogs/HlsDialog.h"
#include "dialogs/ResizeDialog.h"
#include "dialogs/RgbDialog.h"
#include "support/ScriptedHost.h"
#include "support/TestPlaces.h"

namespace dorimo {
namespace {

// What a step must bring back: the surface's bytes and size, and the colours.
struct PictureState {
    int width = 0, height = 0;
    std::vector<std::uint8_t> bytes;
    PictureColours colours;
    friend bool operator==(const PictureState&, const PictureState&) = default;
};

// The canvas on a 120 × 90 picture of squares in the middle of a 240 × 294 view, clear of the
// collapsed toolbar.
class CanvasUndoTest : public ::testing::Test, protected testing::FileCanvas {
  public:  // the changes of the tables below make themselves
    void Open(std::u16string_view path, bool palette) {
        ASSERT_TRUE(testing::WriteSquaresPictureFile(path, 120, 90, palette));
        picture.path = path;
        OpenCanvas();
        ASSERT_TRUE(picture.IsEditable());
        host.OnDialog<HlsDialog>([](HlsDialog& hls) {
            hls.SetShifts(60, 10, -20);
            return DialogResult::Ok;
        });
        host.OnDialog<RgbDialog>([](RgbDialog& rgb) {
            rgb.SetColour(200, 30, 90);
            return DialogResult::Ok;
        });
        host.OnDialog<ResizeDialog>([](ResizeDialog& resize) {
            resize.SetWidthValue(resize.widthValue() * 2 / 3);
            return resize.Ok() ? DialogResult::Ok : DialogResult::Cancel;
        });
    }
    PictureState Shown() const {
        return {picture.width(), picture.height(),
                std::vector<std::uint8_t>(picture.bits(), picture.bits() + picture.imageSize()),
                picture.Colours()};
    }
    int X(int pictureX) const { return dialog->view().picX + pictureX; }
    int Y(int pictureY) const { return dialog->view().picY + pictureY; }
    void SelectTool(int tool) {
        const Rect strip = dialog->toolbar().Area();
        for (int i = 0; i < 4 && dialog->state().tool != tool; ++i) {
            Tap(strip.x + 20, strip.y + 20);
        }
        ASSERT_EQ(dialog->state().tool, tool);
    }
    void Stroke(int tool, int x0, int y0, int x1, int y1) {
        SelectTool(tool);
        dialog->StylusDown(X(x0), Y(y0));
        dialog->StylusMove(X((x0 + x1) / 2), Y((y0 + y1) / 2));
        dialog->StylusUp(X(x1), Y(y1));
    }
    void Fill(int x, int y) {
        SelectTool(kToolFill);
        Tap(X(x), Y(y));
    }
    // Button `b` of the colour tab's row (counted from the left), with the panel opened for it
    // and closed again after.
    void ColourButton(int b) {
        dialog->RunAction(KeyAction::ColourMenu);
        ASSERT_TRUE(dialog->state().expanded);
        const int left = dialog->toolbar().Left(), top = dialog->toolbar().Top();
        if (!dialog->state().colourButtons) Tap(left + 140, top + 150);
        ASSERT_TRUE(dialog->state().colourButtons);
        Tap(left + 60 + 40 * b, top + 125);
        dialog->RunAction(KeyAction::ColourMenu);
        ASSERT_FALSE(dialog->state().expanded);
    }
    void Yes() { host.QueueAnswer(MessageAnswer::Yes); }
    void Picture(PictureCommand command) { dialog->RunPictureCommand(command); }
};

struct Change {
    const char* name;
    std::function<void(CanvasUndoTest&)> make;
};

// Full colour: LOAD PALLETE, HLS, RGB, 256 COLOR, TRANS; palette: COLOR EDIT, HLS, RGB, 256
// COLOR, TRANS.
constexpr int kHls = 1, kReduce = 3, kEdit = 0, kFullColour = 2, kTransparency = 4;

// Every change is one step: going back through all of them shows each state before, in turn,
// down to the picture as opened, and going forward shows each state after; the drawing state's
// palette count follows the picture's.
TEST_F(CanvasUndoTest, EachChangeIsOneStepBackAndForward) {
    using T = CanvasUndoTest;
    struct Sequence {
        const char16_t* file;
        bool palette;
        std::vector<Change> changes;
    };
    const Sequence sequences[] = {
        {u"\\photo.jpg",
         false,
         {{"pen stroke", [](T& t) { t.Stroke(kToolPen, 10, 20, 100, 60); }},
          {"fill", [](T& t) { t.Fill(45, 5); }},
          {"HLS", [](T& t) { t.ColourButton(kHls); }},
          {"256 colours",
           [](T& t) {
               t.Yes();
               t.ColourButton(kReduce);
           }},
          {"stroke on the palette", [](T& t) { t.Stroke(kToolPen, 100, 10, 20, 80); }},
          {"transparency", [](T& t) { t.ColourButton(kTransparency); }},
          {"palette entry", [](T& t) { t.ColourButton(kEdit); }},
          {"fill on the palette", [](T& t) { t.Fill(110, 85); }},
          {"full colour",
           [](T& t) {
               t.Yes();
               t.ColourButton(kFullColour);
           }},
          {"eraser stroke", [](T& t) { t.Stroke(kToolEraser, 60, 0, 60, 89); }},
          {"turn left", [](T& t) { t.Picture(PictureCommand::TurnLeft); }},
          {"stroke on the turned picture", [](T& t) { t.Stroke(kToolPen, 5, 100, 80, 110); }},
          {"mirror", [](T& t) { t.Picture(PictureCommand::Mirror); }},
          {"resize", [](T& t) { t.Picture(PictureCommand::Resize); }}}},
        {u"\\squares.gif",
         true,
         {{"transparency", [](T& t) { t.ColourButton(kTransparency); }},
          {"stroke", [](T& t) { t.Stroke(kToolPen, 5, 5, 115, 85); }},
          {"HLS", [](T& t) { t.ColourButton(kHls); }},
          {"palette entry", [](T& t) { t.ColourButton(kEdit); }},
          {"fill", [](T& t) { t.Fill(75, 45); }},
          {"turn right", [](T& t) { t.Picture(PictureCommand::TurnRight); }},
          {"upside down", [](T& t) { t.Picture(PictureCommand::UpsideDown); }},
          {"stroke", [](T& t) { t.Stroke(kToolPen, 80, 5, 10, 115); }},
          {"resize", [](T& t) { t.Picture(PictureCommand::Resize); }},
          {"eraser after the resize", [](T& t) { t.Stroke(kToolEraser, 0, 40, 59, 40); }}}},
    };
    for (const Sequence& sequence : sequences) {
        Open(sequence.file, sequence.palette);
        std::vector<PictureState> states{Shown()};
        for (const Change& change : sequence.changes) {
            change.make(*this);
            ASSERT_NE(Shown(), states.back()) << change.name << " changed nothing";
            states.push_back(Shown());
        }
        EXPECT_EQ(dialog->history().StepCount(), sequence.changes.size());
        EXPECT_EQ(host.unexpectedQuestions(), 0);
        for (std::size_t i = states.size() - 1; i-- > 0;) {
            dialog->StepBack();
            ASSERT_EQ(Shown(), states[i]) << "back before " << sequence.changes[i].name;
            EXPECT_EQ(dialog->state().paletteCount, picture.paletteCount);
        }
        EXPECT_FALSE(dialog->state().modified);
        for (std::size_t i = 1; i < states.size(); ++i) {
            dialog->StepForward();
            ASSERT_EQ(Shown(), states[i]) << "forward to " << sequence.changes[i - 1].name;
            EXPECT_EQ(dialog->state().paletteCount, picture.paletteCount);
            EXPECT_TRUE(dialog->state().modified);
        }
    }
}

TEST_F(CanvasUndoTest, AChangeAfterGoingBackDropsTheStepsAhead) {
    Open(u"\\photo.jpg", false);
    Stroke(kToolPen, 10, 20, 100, 20);
    const PictureState first = Shown();
    Stroke(kToolPen, 10, 50, 100, 50);
    Fill(45, 5);
    dialog->StepBack();
    dialog->StepBack();
    ASSERT_EQ(Shown(), first);
    Stroke(kToolEraser, 60, 0, 60, 89);
    const PictureState now = Shown();
    dialog->StepForward();
    EXPECT_EQ(Shown(), now);
    EXPECT_EQ(dialog->history().StepCount(), 2u);
    dialog->StepBack();
    EXPECT_EQ(Shown(), first);
}

TEST_F(CanvasUndoTest, ThePictureRedrawsAfterEveryStep) {
    Open(u"\\photo.jpg", false);
    Stroke(kToolPen, 10, 45, 110, 45);
    const auto shownAt = [this](int x, int y) {
        return ReadPixel(dialog->view().BackBuffer(), X(x), Y(y));
    };
    EXPECT_EQ(shownAt(50, 45), picture.ReadPixel(50, 45));
    const COLORREF stroke = picture.ReadPixel(50, 45);
    dialog->StepBack();
    EXPECT_NE(picture.ReadPixel(50, 45), stroke);
    EXPECT_EQ(shownAt(50, 45), picture.ReadPixel(50, 45));
    dialog->StepForward();
    EXPECT_EQ(shownAt(50, 45), stroke);
}

}  // namespace
}  // namespace dorimo
