/*
 * Checks the two colour dialogs through their drawn pixels, without a window. The RGB dialog draws
 * a swatch with the old and new colour side by side; the HLS dialog draws a shifted, pannable
 * preview of a picture and changes the picture itself when applied. Both draw their values with
 * digits from a strip, replaced here by solid black cells, so reading one pixel per cell tells
 * whether a digit was drawn there. The HLS dialog works on the fixture's picture, pen and eraser,
 * which must outlive it.
 */
#include <gtest/gtest.h>

#include "dialogs/HlsDialog.h"
#include "dialogs/RgbDialog.h"
#include "picture/HlsShift.h"
#include "picture/PictureFixtures.h"

namespace dorimo {
namespace {

// Digits whose glyphs are solid black cells, so a drawn digit is a black 5 × 5 square.
class BlackDigits {
  public:
    BlackDigits() {
        // Ten digits of 5 pixels each give the width of 50.
        sheet_.Create(50, 5);
        FillBlack(sheet_.View(), 0, 0, 50, 5);
    }
    // The strip refers to the sheet's pixels, so this object must live as long as a dialog that
    // draws with it.
    DigitStrip strip() const { return {sheet_.View(), 0, 0}; }

  private:
    OffscreenBuffer sheet_;
};

TEST(RgbDialogTest, TheSwatchShowsTheOldColourLeftAndTheNewColourRightWithTheirValues) {
    BlackDigits digits;
    RgbDialog dialog(digits.strip(), {200, 100, 50});
    EXPECT_EQ(dialog.newColour.red, 200);
    dialog.SetColour(7, 300, -4);  // slider values beyond the range are kept in it
    EXPECT_EQ(MakeColour(dialog.newColour.red, dialog.newColour.green, dialog.newColour.blue),
              MakeColour(7, 255, 0));
    const PixelBuffer swatch = dialog.Swatch();
    ASSERT_EQ(swatch.width, 500);
    ASSERT_EQ(swatch.height, 100);
    EXPECT_EQ(ReadPixel(swatch, 100, 50), MakeColour(200, 100, 50));
    EXPECT_EQ(ReadPixel(swatch, 400, 50), MakeColour(7, 255, 0));
    // Left: 200, 100, 50 in three rows of cells; right: 7 has only its units cell.
    EXPECT_EQ(ReadPixel(swatch, 2, 2), 0u);
    // Cells are 5 pixels wide and rows 6 apart, so x = 2 is the hundreds cell and y = 14 lies in
    // the third row, which shows blue.
    EXPECT_EQ(ReadPixel(swatch, 2, 14), 0xFFFFFFu);  // 50: no hundreds
    EXPECT_EQ(ReadPixel(swatch, 252, 2), 0xFFFFFFu);
    // The right half starts at 250, so its units cell covers 260 to 264 and the hundreds cell 250
    // to 254.
    EXPECT_EQ(ReadPixel(swatch, 262, 2), 0u);
    // From 250 the box reaches x = 265 and y = 17. This is its last pixel, and the one read next
    // lies just outside.
    EXPECT_EQ(ReadPixel(swatch, 265, 17), 0xFFFFFFu);  // the white label box is 16 × 18
    EXPECT_EQ(ReadPixel(swatch, 266, 19), MakeColour(7, 255, 0));
}

class HlsDialogTest : public ::testing::Test {
  protected:
    void SetUp() override { testing::MakeGradientPicture(picture, 300, 200); }
    // The count says how many palette entries Apply shifts; 0 stands for a picture without a
    // palette.
    HlsDialog Make(int paletteCount = 0) {
        return HlsDialog(picture, paletteCount, digits.strip(), {&pen, &eraser});
    }
    Picture picture;
    BlackDigits digits;
    COLORREF pen = MakeColour(255, 0, 0);
    COLORREF eraser = MakeColour(0, 0, 255);
};

TEST_F(HlsDialogTest, ThePreviewShowsTheShiftedPictureUnderItsLabels) {
    HlsDialog dialog = Make();
    dialog.SetPreviewArea(120, 80);
    ASSERT_EQ(dialog.Preview().width, 120);
    ASSERT_EQ(dialog.Preview().height, 80);
    dialog.SetShifts(-45, 30, 0);
    // The preview is not panned yet, so its pixel (60, 50) shows the picture's pixel of the same
    // position, well clear of the labels.
    const COLORREF c = picture.ReadPixel(60, 50);
    const PaletteEntry s = ShiftHLS(RedOf(c), GreenOf(c), BlueOf(c), -45, 30, 0);
    EXPECT_EQ(ReadPixel(dialog.Preview(), 60, 50), MakeColour(s.red, s.green, s.blue));
    // 45 on an inverted strip: the empty hundreds cell black, the digit cells white.
    EXPECT_EQ(ReadPixel(dialog.Preview(), 2, 2), 0u);
    EXPECT_EQ(ReadPixel(dialog.Preview(), 7, 2), 0xFFFFFFu);
    EXPECT_EQ(ReadPixel(dialog.Preview(), 12, 2), 0xFFFFFFu);
    // 30 as it is: white hundreds cell, black digits.
    EXPECT_EQ(ReadPixel(dialog.Preview(), 2, 8), 0xFFFFFFu);
    EXPECT_EQ(ReadPixel(dialog.Preview(), 7, 8), 0u);
    EXPECT_EQ(picture.ReadPixel(60, 50), c);  // nothing changes before OK
}

TEST_F(HlsDialogTest, DraggingPansWithinThePicture) {
    struct Step {
        int toX, toY, panX, panY;
    };
    HlsDialog dialog = Make();
    dialog.SetPreviewArea(120, 80);
    dialog.StylusDown(0, 40);  // on the edge: not inside
    dialog.StylusMove(-50, 40);
    EXPECT_EQ(dialog.panX(), 0);

    // A drag moves the view against the stylus by the distance since its last position, and the
    // pan stays between 0 and picture size minus preview size, here 300 - 120 = 180 and 200 - 80 =
    // 120. After the third step has hit both limits, moving from -400 to -300 takes 100 off,
    // leaving 80. Measured from the starting point it would still be 180.
    dialog.StylusDown(100, 70);
    for (const Step s : {Step{60, 50, 40, 20}, Step{100, 70, 0, 0}, Step{-400, -400, 180, 120},
                         Step{-300, 0, 80, 0}}) {
        dialog.StylusMove(s.toX, s.toY);
        EXPECT_EQ(dialog.panX(), s.panX) << s.toX;
        EXPECT_EQ(dialog.panY(), s.panY) << s.toY;
    }
    // With a pan of (80, 0), preview pixel (50, 50) shows picture pixel (130, 50).
    EXPECT_EQ(ReadPixel(dialog.Preview(), 50, 50), picture.ReadPixel(130, 50));
    dialog.StylusUp();
    dialog.StylusMove(0, 0);
    EXPECT_EQ(dialog.panX(), 80);
}

TEST_F(HlsDialogTest, APictureSmallerThanThePreviewIsShownWholeAndCannotBePanned) {
    testing::MakeGradientPicture(picture, 40, 30);
    HlsDialog dialog = Make();
    dialog.SetPreviewArea(120, 80);
    EXPECT_EQ(dialog.Preview().width, 40);
    EXPECT_EQ(dialog.Preview().height, 30);
    // This point is inside the 40 × 30 preview, so a drag does begin, but with nothing hidden the
    // pan has no room and stays 0.
    dialog.StylusDown(20, 20);
    dialog.StylusMove(0, 0);
    EXPECT_EQ(dialog.panX(), 0);
    EXPECT_EQ(dialog.panY(), 0);
}

TEST_F(HlsDialogTest, ApplyShiftsEveryPixelAndOnAPalettePictureItsColours) {
    for (int i = 0; i < 4; ++i) picture.palette[i] = {255, static_cast<std::uint8_t>(i * 60), 0};
    picture.palette[4] = {1, 2, 3};  // past the count: stays
    picture.hasTransparency = true;
    picture.transparentIndex = 2;
    // Read before Apply, which overwrites the pixel it is compared with.
    const COLORREF pixel = picture.ReadPixel(17, 3);
    HlsDialog dialog = Make(4);
    dialog.SetShifts(-120, 0, 0);
    EXPECT_TRUE(dialog.Apply());
    const PaletteEntry p = ShiftHLS(RedOf(pixel), GreenOf(pixel), BlueOf(pixel), -120, 0, 0);
    EXPECT_EQ(picture.ReadPixel(17, 3), MakeColour(p.red, p.green, p.blue));
    // A hue shift of -120 turns red into blue; rounding in the conversion makes 255 come out as
    // 254. The pen starts as the same red and follows.
    EXPECT_EQ(picture.PaletteColour(0), MakeColour(0, 0, 254));
    EXPECT_EQ(pen, MakeColour(0, 0, 254));
    EXPECT_EQ(picture.PaletteColour(4), MakeColour(1, 2, 3));
    // The separately stored transparent colour must move along with its palette entry, or the two
    // would no longer match.
    EXPECT_EQ(MakeColour(picture.transparentRed, picture.transparentGreen, picture.transparentBlue),
              picture.PaletteColour(2));
}

TEST_F(HlsDialogTest, ApplyWithoutShiftChangesNothing) {
    picture.WritePixel(0, 0, MakeColour(255, 0, 0));
    HlsDialog dialog = Make(1);
    picture.palette[0] = {255, 0, 0};
    // False reports that nothing was changed. Pure red is a telling sample, since the conversion
    // can turn 255 into 254, as the shifted case above shows.
    EXPECT_FALSE(dialog.Apply());
    EXPECT_EQ(picture.ReadPixel(0, 0), MakeColour(255, 0, 0));
    EXPECT_EQ(picture.PaletteColour(0), MakeColour(255, 0, 0));
    EXPECT_EQ(pen, MakeColour(255, 0, 0));
}

}  // namespace
}  // namespace dorimo
