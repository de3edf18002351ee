// The colour tab end to end in the real canvas window: pick a colour on the spectrum, draw,
// reduce to 256 colours, undo and redo, set a transparent colour, and read the palette and the
// pixels back from the picture; and the colour, HLS and list dialogs' own widgets.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <filesystem>
#include <set>
#include <vector>

#include "canvas/ColourCommands.h"
#include "canvas/PaletteGrid.h"
#include "canvas/PictureFiles.h"
#include "dialogs/FileListDialog.h"
#include "pens/PenFile.h"
#include "pens/PenTips.h"
#include "picture/PictureFixtures.h"
#include "platform/DevicePaths.h"
#include "qt/dorimo/CanvasDialogViews.h"
#include "qt/dorimo/CanvasWindow.h"
#include "qt/dorimo/ColourDialogViews.h"
#include "qt/dorimo/FileListDialogView.h"
#include "qt/host/QtHost.h"
#include "qt/support/ModalScript.h"
#include "qt/support/QtTestApplication.h"
#include "support/ScriptedHost.h"
#include "support/TestPlaces.h"

namespace dorimo {
namespace {

namespace fs = std::filesystem;

// Drives the canvas window with synthetic mouse clicks at fixed offsets from the toolbar's corner,
// then checks the picture, the settings and the toolbar's own image. The fixture hands its picture
// and settings to the window and reads the results back from the same objects. Files and settings
// that a test needs at opening are put in place before OpenWindow. Where a tap opens a modal
// dialog, a ModalScript holding the answers is set up before that tap. The last test works on the
// RGB dialog's view directly, without a canvas window.
const auto* const kQtApplication = qttest::AddQtApplication("dorimo_colour_windows_tests");

// Pixels go in row by row from the top, so (x, y) lands at y * width + x and two snapshots of one
// picture can be compared as whole vectors.
std::vector<COLORREF> PixelsOf(const Picture& picture) {
    std::vector<COLORREF> pixels;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) pixels.push_back(picture.ReadPixel(x, y));
    }
    return pixels;
}

// A full-colour picture has a paletteCount of 0 and gives an empty vector.
std::vector<COLORREF> PaletteOf(const Picture& picture) {
    std::vector<COLORREF> palette;
    for (int i = 0; i < picture.paletteCount; ++i) palette.push_back(picture.PaletteColour(i));
    return palette;
}

class ColourCommandsWindowTest : public ::testing::Test {
  protected:
    void SetUp() override { RegisterCanvasDialogViews(); }
    void OpenWindow() {
        // The last argument asks for a picture without a palette, so the reduction to 256 colours
        // has something to do.
        ASSERT_TRUE(testing::WriteSquaresPictureFile(u"\\squares.jpg", 160, 120, false));
        picture.path = u"\\squares.jpg";
        window = std::make_unique<CanvasWindow>(picture, settings);
        window->resize(240, 320);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    QWidget* Surface() { return &window->surface(); }
    const CanvasToolbar& Toolbar() { return window->dialog().toolbar(); }
    const DrawState& State() { return window->dialog().state(); }
    void Tap(int x, int y) { QTest::mouseClick(Surface(), Qt::LeftButton, {}, QPoint(x, y)); }
    // The expanded toolbar's zoom cell folds it; the collapsed one's opens it.
    void ToggleToolbar() {
        // The area is read afresh on each call because folding changes it, and the expanded flag
        // picks the cell: 100 below the top when open, 60 when folded.
        const Rect area = Toolbar().Area();
        Tap(area.x + 20, State().expanded ? area.y + 100 : area.y + 60);
    }
    // The first tap selects the colour tab; a tap while it is already selected brings up its
    // button row, which TapColourButton needs.
    void TapColourTab() { Tap(Toolbar().Left() + 140, Toolbar().Top() + 150); }
    // Buttons count from 0 at a pitch of 40, so button 3 is tapped at 60 + 120 = 180 from the
    // left. The tests use 0 for the palette list, 1 for HLS, 3 for the reduction and 4 for the
    // transparent colour.
    void TapColourButton(int b) { Tap(Toolbar().Left() + 60 + 40 * b, Toolbar().Top() + 120); }
    void TapUndo() { Tap(Toolbar().Left() + 20, Toolbar().Top() + 140); }
    void ExpectEveryPixelOnThePalette() {
        const std::vector<COLORREF> palette = PaletteOf(picture);
        // Equal palette entries collapse in the set, which does no harm, as the check asks whether
        // a colour is present and not at which index.
        const std::set<COLORREF> entries(palette.begin(), palette.end());
        for (const COLORREF c : PixelsOf(picture))
            ASSERT_TRUE(entries.contains(c)) << std::hex << c;
    }

    TestPlaces places;
    SettingsRecord settings;
    Picture picture;
    // Declared last so that it is destroyed first, while the picture and settings it was given
    // still exist.
    std::unique_ptr<CanvasWindow> window;
};

TEST_F(ColourCommandsWindowTest, PickDrawReduceUndoRedoAndSetATransparentColour) {
    OpenWindow();
    const Rect strip = Toolbar().Area();
    Tap(strip.x + 20, strip.y + 20);  // view → pen
    ASSERT_EQ(State().tool, kToolPen);
    ToggleToolbar();
    TapColourTab();
    ASSERT_EQ(State().tab, kTabColour);
    Tap(Toolbar().Left() + 40 + 150, Toolbar().Top() + 5 + 20);  // a colour of the spectrum
    // The expected colour is read from the panel's image at the tapped point. Window offsets 40
    // and 5 are the panel's origin, so a tap at 40 + 150 across matches image column 150.
    const COLORREF picked = ReadPixel(Toolbar().Image(), 150, ColourPanel::kAreaTop + 20);
    ASSERT_EQ(State().pen.colour, picked);

    ToggleToolbar();
    const CanvasView& view = window->dialog().view();
    // Adding picX and picY turns picture positions into surface ones: the stroke runs along
    // picture row 100 from column 60 to 150.
    const int y = view.picY + 100;
    QTest::mousePress(Surface(), Qt::LeftButton, {}, QPoint(view.picX + 60, y));
    for (int x = 65; x <= 150; x += 5) QTest::mouseMove(Surface(), QPoint(view.picX + x, y));
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, QPoint(view.picX + 150, y));
    ASSERT_TRUE(State().modified);
    // Taken after the stroke and before the reduction, so the undo below must bring back the drawn
    // picture and not the one first loaded.
    const std::vector<COLORREF> drawn = PixelsOf(picture);

    ToggleToolbar();
    TapColourTab();  // the colour tab again: its button row
    ASSERT_TRUE(State().colourButtons);
    {
        // The tap does not return until the message is answered, so the answer has to be queued
        // beforehand.
        qttest::ModalScript script;
        script.ThenMessage(ToQString(ColourCommands::kReduce), QString::fromUtf16(u"はい"));
        TapColourButton(3);
    }
    ASSERT_EQ(picture.paletteCount, 256);
    EXPECT_EQ(State().paletteCount, 256);
    ExpectEveryPixelOnThePalette();
    // The reduction also moves the pen, which now holds palette entry 0 and no longer the picked
    // spectrum colour.
    EXPECT_EQ(State().pen.colour, picture.PaletteColour(0));
    const std::vector<COLORREF> reducedPixels = PixelsOf(picture);
    const std::vector<COLORREF> reducedPalette = PaletteOf(picture);

    TapUndo();
    EXPECT_EQ(picture.paletteCount, 0);
    EXPECT_EQ(State().paletteCount, 0);
    EXPECT_EQ(PixelsOf(picture), drawn);
    TapUndo();  // the undo cell's second tap redoes the reduction
    EXPECT_EQ(picture.paletteCount, 256);
    EXPECT_EQ(PaletteOf(picture), reducedPalette);
    EXPECT_EQ(PixelsOf(picture), reducedPixels);

    // Entry 45 picked on the palette grid becomes the transparent colour.
    Tap(Toolbar().Left() + 40 + PaletteGrid::CentreX(45),
        Toolbar().Top() + 5 + PaletteGrid::CentreY(45));
    ASSERT_EQ(State().pen.colour, picture.PaletteColour(45));
    TapColourButton(4);
    EXPECT_TRUE(picture.hasTransparency);
    EXPECT_EQ(picture.transparentIndex, 45);
    // The transparent colour is held both as an index and as three channels, and the two must
    // agree.
    EXPECT_EQ(MakeColour(picture.transparentRed, picture.transparentGreen, picture.transparentBlue),
              picture.PaletteColour(45));
    // Setting the transparent colour marks a palette entry and leaves the pixels as they were.
    EXPECT_EQ(PixelsOf(picture), reducedPixels);

    // The picture is modified, so closing asks about saving. The script stays in scope through the
    // wait below, since the window may close only after trigger has returned.
    qttest::ModalScript discard;
    discard.ThenPress(QString::fromUtf16(u"保存しない"));
    window->closeAction()->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 5000));
}

TEST_F(ColourCommandsWindowTest, TheHlsSlidersShiftThePictureOnOk) {
    OpenWindow();
    ToggleToolbar();
    TapColourTab();
    // The tab was not selected before, so it takes two taps here to reach the button row.
    TapColourTab();
    const COLORREF before = picture.ReadPixel(40, 5);
    {
        qttest::ModalScript script;
        script.Then<HlsDialogView>([](HlsDialogView& view) {
            view.slider(0)->setValue(-45);
            view.slider(1)->setValue(-100);  // every pixel black
            for (QPushButton* button : view.findChildren<QPushButton*>()) {
                if (button->text() == QStringLiteral("OK")) button->click();
            }
        });
        TapColourButton(1);
    }
    // Had the pixel been black from the start, the check for black after the dialog would prove
    // nothing.
    EXPECT_NE(before, 0u);
    EXPECT_EQ(picture.ReadPixel(40, 5), 0u);
    EXPECT_TRUE(State().modified);
    EXPECT_TRUE(State().undoAvailable);
}

TEST_F(ColourCommandsWindowTest, ThePenListLoadsAPenFileThroughThePanelsLoadButton) {
    // The folder is made through its host path, while the pen file is named by its device path; it
    // must exist before WritePenFile runs.
    fs::create_directories(devicepaths::DataFolder() / "pen");
    const std::u16string path = devicepaths::ProgramFolder() + u"pen\\soft.pen";
    ScriptedHost writer;
    pattern_set set = BlankPatternSet();
    ASSERT_TRUE(WritePenFile(writer, path, set));
    OpenWindow();
    const Rect strip = Toolbar().Area();
    Tap(strip.x + 20, strip.y + 20);  // view → pen
    ToggleToolbar();
    Tap(Toolbar().Left() + 100, Toolbar().Top() + 150);  // the tool tab
    ASSERT_EQ(State().tab, kTabTool);
    QString title;
    int lines = 0;
    qttest::ModalScript script;
    script.Then<FileListDialogView>([&](FileListDialogView& view) {
        title = view.windowTitle();
        lines = view.list()->count();
        // A row has to be current when the dialog is accepted; without one, OK loads nothing, as
        // the palette list's test shows.
        view.list()->setCurrentRow(0);
        view.accept();
    });
    // The pen panel's LOAD button, at the right of the tool tab's button row.
    Tap(Toolbar().Left() + 220, Toolbar().Top() + 120);
    EXPECT_EQ(title, ToQString(PenListDialog::kTitle));
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(settings.penFile.View(), path);
}

TEST_F(ColourCommandsWindowTest, TheRememberedPaletteImageShowsWhenTheCanvasOpens) {
    fs::create_directories(devicepaths::DataFolder() / "palette");
    const std::u16string path = devicepaths::ProgramFolder() + u"palette\\plain.bmp";
    Picture bitmap;
    // One colour fills the whole image, so the sample in the middle of the panel, at 120 and 60,
    // does not depend on exact placement.
    testing::MakePicture(bitmap, 240, 120, MakeColour(200, 30, 90));
    ASSERT_TRUE(WriteBmpFile(bitmap, path));
    // Set before the window opens, because the remembered image is expected without a tap on the
    // toolbar.
    settings.paletteFile.Assign(path);
    OpenWindow();
    EXPECT_EQ(ReadPixel(Toolbar().Image(), 120, ColourPanel::kAreaTop + 60),
              MakeColour(200, 30, 90));
}

TEST_F(ColourCommandsWindowTest, ThePaletteListClosedWithOkAndNoChoiceLoadsNothing) {
    fs::create_directories(devicepaths::DataFolder() / "palette");
    Picture bitmap;
    testing::MakePicture(bitmap, 50, 50, MakeColour(200, 30, 90));
    ASSERT_TRUE(WriteBmpFile(bitmap, devicepaths::ProgramFolder() + u"palette\\plain.bmp"));
    OpenWindow();
    ToggleToolbar();
    TapColourTab();
    TapColourTab();
    const COLORREF spectrum = ReadPixel(Toolbar().Image(), 20, ColourPanel::kAreaTop + 20);
    QString title;
    int lines = 0;
    {
        qttest::ModalScript script;
        script.Then<FileListDialogView>([&](FileListDialogView& view) {
            title = view.windowTitle();
            lines = view.list()->count();
            // Accepted with no row set. The count of 1 checked below shows that a file was on
            // offer, so the unchanged panel comes from the missing choice and not from an empty
            // list.
            view.accept();
        });
        TapColourButton(0);
    }
    EXPECT_EQ(title, ToQString(PaletteListDialog::kTitle));
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(ReadPixel(Toolbar().Image(), 20, ColourPanel::kAreaTop + 20), spectrum);
    EXPECT_TRUE(settings.paletteFile.Empty());
}

TEST(ColourDialogViewsTest, TheRgbSlidersStartAtTheOldColourAndSetTheNewOne) {
    OffscreenBuffer digits;
    digits.Create(50, 5);
    RgbDialog model(DigitStrip{digits.View(), 0, 0}, {10, 20, 30});
    RgbDialogView view(model, nullptr);
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Color"));
    EXPECT_EQ(view.slider(0)->value(), 10);
    EXPECT_EQ(view.slider(2)->value(), 30);
    // Moving green alone shows that the slider writes through to the model's new colour while the
    // old one keeps its 20.
    view.slider(1)->setValue(200);
    EXPECT_EQ(model.newColour.green, 200);
    EXPECT_EQ(model.oldColour.green, 20);
    const QImage shown = view.findChild<QLabel*>(QStringLiteral("newSwatch"))->pixmap().toImage();
    // Red 10 and blue 30 come from the starting colour and green 200 from the slider, so the
    // swatch was repainted from all three channels.
    EXPECT_EQ(shown.pixelColor(60, 40), QColor(10, 200, 30));
}

}  // namespace
}  // namespace dorimo
