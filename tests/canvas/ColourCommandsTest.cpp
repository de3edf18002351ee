/*
 * Drives the five-button row of the colour tab and checks what its commands do to the pixels,
 * palette, tools, toolbar image and undo. A tap goes through the toolbar to the registered runner,
 * which is either a recorder or the real ColourCommands; the latter asks its questions through a
 * scripted host. Answers and dialog handlers are therefore set on the host before the tap, as the
 * command runs to its end inside it. Open prepares the picture, history and toolbar, and may be
 * called again within a test.
 */
#include "canvas/ColourCommands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <vector>

#include "canvas/PaletteGrid.h"
#include "dialogs/FileListDialog.h"
#include "dialogs/HlsDialog.h"
#include "dialogs/RgbDialog.h"
#include "imagefiles/bmp/BmpFile.h"
#include "picture/HlsShift.h"
#include "picture/PictureFixtures.h"
#include "platform/DevicePaths.h"
#include "support/ScriptedHost.h"
#include "support/TestPlaces.h"

namespace dorimo {
namespace {

// Remembers the commands the button row asks for.
class RecordingRunner : public ColourCommandRunner {
  public:
    // Notes the command and leaves the picture alone, so tests of the tapping itself need no
    // dialogs or answers.
    ActionResult RunColourCommand(ColourCommand command) override {
        run.push_back(command);
        return ActionResult::RefreshAll;
    }
    std::vector<ColourCommand> run;
};

// The toolbar on an editable picture with the colour tab's button row showing.
class ColourCommandsTest : public ::testing::Test {
  protected:
    // A 23-pixel-wide picture (rows padded), a palette of `count` entries with pixel x of every
    // row in entry x mod count.
    void Open(int count) {
        testing::MakeGradientPicture(picture, 23, 9);
        for (int i = 0; i < count; ++i) {
            // The red value wraps at entry 29, where 261 becomes 5, but the green value of 200 - i
            // still keeps the entries different from each other.
            picture.palette[i] = {static_cast<std::uint8_t>(i * 9),
                                  static_cast<std::uint8_t>(200 - i), 60};
        }
        picture.paletteCount = count;
        // A count of 0 means a full-colour picture: the gradient stays, and the remainder by count
        // below is never taken.
        if (count > 0) {
            for (int y = 0; y < picture.height(); ++y) {
                for (int x = 0; x < picture.width(); ++x) {
                    picture.WritePixel(x, y, picture.PaletteColour(x % count));
                }
            }
        }
        // History starts after the pixels and palette are in place, so that preparing the picture
        // is not part of what can be undone.
        ASSERT_TRUE(history.Start());
        toolbar.SetCanvas(picture, &history, nullptr, nullptr, nullptr);
        ASSERT_TRUE(toolbar.Init(240, 294, true, true));
        // Each Open registers the real commands again, so a test with its own runner has to set it
        // afterwards.
        toolbar.SetColourCommands(&commands);
        toolbar.SetPicture(&picture.palette, picture.paletteCount);
        toolbar.KeyUp(KeyAction::ColourMenu);
        // The flag is written straight into the state, which draws nothing by itself, hence the
        // repaint of the panel.
        toolbar.State().colourButtons = true;
        toolbar.Repaint(CanvasToolbar::kPanelPart);
    }
    DrawState& State() { return toolbar.State(); }
    // Down on button `down` of the row and up on button `up`.
    ActionResult Tap(int down, int up) {
        const Rect e = toolbar.Area();
        // Button centres are 40 apart starting at 60, so button 3 is pressed at 60 + 3 * 40 = 180
        // from the toolbar's left edge.
        toolbar.PointerDown(e.x + 60 + 40 * down, e.y + 125);
        return toolbar.PointerUp(e.x + 60 + 40 * up, e.y + 125);
    }
    ActionResult Press(int b) { return Tap(b, b); }
    // Taps the undo cell. As the cell swaps between two states, a second call brings the undone
    // change back.
    void Undo() {
        const Rect strip = toolbar.Area();
        toolbar.PointerDown(strip.x + 20, strip.y + 140);
        toolbar.PointerUp(strip.x + 20, strip.y + 140);
    }
    std::vector<COLORREF> Pixels() const {
        // Reading colour by colour leaves out the padding at the end of the rows, which a
        // comparison of raw bytes would include.
        std::vector<COLORREF> pixels;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) pixels.push_back(picture.ReadPixel(x, y));
        }
        return pixels;
    }
    void ExpectEveryPixelInThePalette() const {
        std::set<COLORREF> entries;
        for (int i = 0; i < picture.paletteCount; ++i) entries.insert(picture.PaletteColour(i));
        for (const COLORREF c : Pixels()) ASSERT_TRUE(entries.contains(c)) << std::hex << c;
    }

    TestPlaces places;
    ScriptedHost host;
    SettingsRecord settings;
    Picture picture;
    UndoHistory history{picture};
    CanvasToolbar toolbar;
    // Declared after the objects it is constructed from, so they exist before it and outlive it.
    ColourCommands commands{host, picture, settings, toolbar};
};

// Palette counts to pass to Open: 0 for the full-colour row and 10 for the row of a palette
// picture.
constexpr int kFullColourButtons = 0, kPaletteButtons = 10;

TEST(ColourButtonRow, LaysOutTheCommandsOfEachKindOfPicture) {
    using C = ColourCommand;
    // None marks a greyed button. HLS is the one command offered for both kinds of picture, and it
    // has the same place in both rows.
    const C full[] = {C::LoadPalette, C::Hls, C::None, C::Reduce, C::None};
    const C palette[] = {C::EditEntry, C::Hls, C::FullColour, C::None, C::Transparency};
    for (int b = 0; b < 5; ++b) {
        EXPECT_EQ(ColourPanel::CommandAt(false, b), full[b]) << b;
        EXPECT_EQ(ColourPanel::CommandAt(true, b), palette[b]) << b;
    }
    // An index past the fifth button yields None as well, so a position right of the row needs no
    // check of its own.
    EXPECT_EQ(ColourPanel::CommandAt(true, 5), C::None);
}

TEST_F(ColourCommandsTest, ATapRunsTheButtonItWasPressedAndReleasedOn) {
    struct Case {
        int paletteCount, down, up;
        std::vector<ColourCommand> run;
    };
    using C = ColourCommand;
    // A command runs when press and release meet on the same enabled button. Sliding off cancels
    // it, and a press on a greyed button is not rescued by releasing on an enabled one.
    const Case cases[] = {
        {kFullColourButtons, 0, 0, {C::LoadPalette}},
        {kFullColourButtons, 3, 3, {C::Reduce}},
        {kFullColourButtons, 2, 2, {}},  // RGB greyed
        {kFullColourButtons, 4, 4, {}},  // TRANS greyed
        {kFullColourButtons, 2, 1, {}},  // greyed: the whole tap is ignored
        {kFullColourButtons, 1, 0, {}},  // released on another button
        {kPaletteButtons, 0, 0, {C::EditEntry}},
        {kPaletteButtons, 4, 4, {C::Transparency}},
        {kPaletteButtons, 3, 3, {}},  // 256 COLOR greyed
        {kPaletteButtons, 2, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.paletteCount << ": " << c.down << " → " << c.up);
        RecordingRunner runner;
        Open(c.paletteCount);
        // Set after Open, which has just registered the real commands.
        toolbar.SetColourCommands(&runner);
        Tap(c.down, c.up);
        EXPECT_EQ(runner.run, c.run);
    }
}

TEST_F(ColourCommandsTest, ThePressedButtonIsInvertedUntilReleased) {
    RecordingRunner runner;
    Open(kFullColourButtons);
    toolbar.SetColourCommands(&runner);
    // Column 100 belongs to button 1, whose centre is at 60 + 40 = 100.
    const COLORREF before = ReadPixel(toolbar.Image(), 80 + 20, 130);
    const Rect e = toolbar.Area();
    toolbar.PointerDown(e.x + 100, e.y + 125);
    const COLORREF pressed = ReadPixel(toolbar.Image(), 80 + 20, 130);
    // Inverting flips all 24 colour bits, so doing it a second time on release restores the exact
    // colour checked below.
    EXPECT_EQ(pressed, before ^ 0xFFFFFFu);
    toolbar.PointerUp(e.x + 300, e.y + 125);  // outside the area: released, nothing run
    EXPECT_EQ(ReadPixel(toolbar.Image(), 80 + 20, 130), before);
    EXPECT_TRUE(runner.run.empty());
}

TEST_F(ColourCommandsTest, TheTransparentSwatchIsFramedAndNumbered) {
    Open(30);
    // The mark picks entry 21, which the row shows as 22 because the numbers drawn count from 1.
    State().pen.markX = PaletteGrid::CentreX(21);
    State().pen.markY = PaletteGrid::CentreY(21);
    Press(4);
    const PixelBuffer image = toolbar.Image();
    EXPECT_EQ(ReadPixel(image, 212, 124), picture.PaletteColour(21));
    EXPECT_EQ(ReadPixel(image, 207, 119), 0xFFFFFFu);  // a dark colour: white frame
    // "22" drawn at (219, 125): the digit cells are multiplied into the row's white.
    bool digitInk = false;
    // Row 127 crosses the digits, so a single pixel differing from the background beside them
    // proves that something was drawn, without fixing the exact shapes.
    for (int x = 219; x < 234; ++x)
        digitInk |= ReadPixel(image, x, 127) != ReadPixel(image, 219, 132);
    EXPECT_TRUE(digitInk);
}

TEST_F(ColourCommandsTest, ConvertingToFullColourKeepsEveryPixelAndShowsTheSpectrum) {
    Open(30);
    // Set by hand to show that the conversion clears it, since a transparent index means nothing
    // without a palette.
    picture.hasTransparency = true;
    const std::vector<COLORREF> before = Pixels();
    // A refusal comes first, on the same picture, to show that asking alone changes neither the
    // palette nor the modified flag.
    host.QueueAnswer(MessageAnswer::No);
    Press(2);
    EXPECT_EQ(picture.paletteCount, 30);
    EXPECT_FALSE(State().modified);

    host.QueueAnswer(MessageAnswer::Yes);
    EXPECT_EQ(Press(2), ActionResult::RefreshAll);
    EXPECT_EQ(host.messages().back().text, ColourCommands::kToFullColour);
    EXPECT_EQ(picture.paletteCount, 0);
    EXPECT_EQ(State().paletteCount, 0);
    EXPECT_FALSE(picture.hasTransparency);
    // Pixels are stored as colours, so dropping the palette must not alter a single one.
    EXPECT_EQ(Pixels(), before);
    EXPECT_TRUE(State().modified);
    EXPECT_EQ(State().eraser.colour, 0xFFFFFFu);
    // The panel drawn from row 770 has to match the spectrum artwork from row 360, compared at the
    // same offset of (50, 40).
    EXPECT_EQ(ReadPixel(toolbar.Image(), 50, 770 + 40), ReadPixel(toolbar.Image(), 50, 360 + 40));
}

TEST_F(ColourCommandsTest, ReducingBehindABusyCursorLeavesEveryPixelOnThePalette) {
    Open(kFullColourButtons);
    testing::MakeGradientPicture(picture, 23, 9);
    host.QueueAnswer(MessageAnswer::No);
    Press(3);
    // The busy cursor belongs to the work, not to the question, so a refusal must not raise it.
    EXPECT_EQ(host.busyCount(), 0);
    EXPECT_EQ(picture.paletteCount, 0);

    host.QueueAnswer(MessageAnswer::Yes);
    Press(3);
    EXPECT_EQ(host.messages().back().text, ColourCommands::kReduce);
    EXPECT_EQ(host.busyCount(), 1);
    // The cursor was raised once and has been taken down again, and no messages were pumped during
    // the reduction, so no input could reach a half-converted picture.
    EXPECT_FALSE(host.busy());
    EXPECT_EQ(host.pumpCount(), 0);
    // 207 pixels of at most 256 colours keep their own colours.
    EXPECT_EQ(picture.paletteCount, 207);
    EXPECT_EQ(State().paletteCount, picture.paletteCount);
    ExpectEveryPixelInThePalette();
    // The pen moves to entry 0, so that it goes on drawing in a colour the new palette holds.
    EXPECT_EQ(State().pen.colour, picture.PaletteColour(0));
    EXPECT_TRUE(State().modified);
}

TEST_F(ColourCommandsTest, EditingAnEntryRecoloursItsPixelsAndMovesTheTransparentColour) {
    Open(30);
    picture.hasTransparency = true;
    picture.transparentIndex = 3;
    State().pen.markX = PaletteGrid::CentreX(3);
    State().pen.markY = PaletteGrid::CentreY(3);
    const COLORREF old = picture.PaletteColour(3);
    const std::vector<COLORREF> before = Pixels();
    // The colour is changed in the dialog and then cancelled, so the command may apply it only
    // after Ok.
    host.OnDialog<RgbDialog>([](RgbDialog& dialog) {
        dialog.SetColour(1, 2, 3);
        return DialogResult::Cancel;
    });
    Press(0);
    EXPECT_EQ(Pixels(), before);
    EXPECT_EQ(picture.PaletteColour(3), old);
    EXPECT_FALSE(State().modified);

    host.OnDialog<RgbDialog>([&](RgbDialog& dialog) {
        EXPECT_EQ(MakeColour(dialog.oldColour.red, dialog.oldColour.green, dialog.oldColour.blue),
                  old);
        dialog.SetColour(1, 2, 3);
        return DialogResult::Ok;
    });
    Press(0);
    EXPECT_EQ(picture.PaletteColour(3), MakeColour(1, 2, 3));
    // In row 0, pixel 3 uses entry 3 and takes the new colour, while its neighbour on entry 4 must
    // keep its own.
    EXPECT_EQ(picture.ReadPixel(3, 0), MakeColour(1, 2, 3));
    EXPECT_EQ(picture.ReadPixel(4, 0), picture.PaletteColour(4));
    // The transparent colour is kept as its own red, green and blue beside the index, so it has to
    // follow when that entry is edited.
    EXPECT_EQ(MakeColour(picture.transparentRed, picture.transparentGreen, picture.transparentBlue),
              MakeColour(1, 2, 3));
    EXPECT_EQ(State().pen.colour, MakeColour(1, 2, 3));
    EXPECT_TRUE(State().modified);
    // The swatch of entry 3 in the panel must show the new colour too, so the toolbar is redrawn
    // as part of the command.
    EXPECT_EQ(ReadPixel(toolbar.Image(), 35, 770 + 4), MakeColour(1, 2, 3));
}

TEST_F(ColourCommandsTest, TransparencyTakesTheEntryUnderThePenMarkWithinThePalette) {
    struct Case {
        int entryUnderMark, expected;
    };
    // The grid can be marked beyond the colours in use. With 10 entries, marks on 50 and 259 both
    // come down to the last entry, 9, while 7 and 9 are taken as they are.
    for (const Case c : {Case{7, 7}, Case{9, 9}, Case{50, 9}, Case{259, 9}}) {
        SCOPED_TRACE(c.entryUnderMark);
        Open(10);
        State().tool = kToolEraser;  // the pen's mark counts whatever the tool
        PaletteGrid::Mark(State().pen, c.entryUnderMark);
        Press(4);
        EXPECT_TRUE(picture.hasTransparency);
        EXPECT_EQ(picture.transparentIndex, c.expected);
        // The index and the separate colour values must be set together, or the two would name
        // different colours.
        EXPECT_EQ(picture.transparentRed, picture.palette[c.expected].red);
        EXPECT_EQ(picture.transparentGreen, picture.palette[c.expected].green);
        EXPECT_TRUE(State().modified);
    }
}

TEST_F(ColourCommandsTest, HlsOnAPalettePictureShiftsPixelsPaletteToolsAndTransparentColour) {
    Open(30);
    picture.hasTransparency = true;
    picture.transparentIndex = 5;
    const PaletteEntry entry5 = picture.palette[5];
    // Read before the command, because the pen's colour is shifted along with the picture.
    const COLORREF pen = State().pen.colour;
    host.OnDialog<HlsDialog>([](HlsDialog& dialog) {
        dialog.SetShifts(-120, 0, 0);
        return DialogResult::Ok;
    });
    Press(1);
    const PaletteEntry shifted = ShiftHLS(entry5.red, entry5.green, entry5.blue, -120, 0, 0);
    EXPECT_EQ(picture.PaletteColour(5), MakeColour(shifted.red, shifted.green, shifted.blue));
    // Pixel 5 of a row uses entry 5. Pixels and palette must come out of the shift alike, or the
    // picture would hold colours its palette lacks.
    EXPECT_EQ(picture.ReadPixel(5, 2), picture.PaletteColour(5));
    EXPECT_EQ(picture.transparentRed, shifted.red);
    EXPECT_EQ(picture.transparentBlue, shifted.blue);
    const PaletteEntry p = ShiftHLS(RedOf(pen), GreenOf(pen), BlueOf(pen), -120, 0, 0);
    EXPECT_EQ(State().pen.colour, MakeColour(p.red, p.green, p.blue));
    EXPECT_TRUE(State().modified);
}

TEST_F(ColourCommandsTest, HlsWithoutShiftOrCancelledChangesNothing) {
    for (const DialogResult result : {DialogResult::Ok, DialogResult::Cancel}) {
        Open(kFullColourButtons);
        picture.WritePixel(0, 0, MakeColour(255, 0, 0));
        const std::vector<COLORREF> before = Pixels();
        host.OnDialog<HlsDialog>([result](HlsDialog& dialog) {
            // The two rounds separate the reasons for doing nothing: Ok with all shifts at zero,
            // then real shifts that are cancelled.
            if (result == DialogResult::Cancel) dialog.SetShifts(40, 10, 10);
            return result;
        });
        Press(1);
        EXPECT_EQ(Pixels(), before);
        EXPECT_FALSE(State().modified);
        // No undo step may be recorded for a command without effect, or the undo cell would offer
        // an undo that changes nothing.
        EXPECT_FALSE(State().undoAvailable);
    }
}

// Every command that changes pixels or the palette can be undone, and the undo cell brings back
// the palette, its count and the transparency with the pixels; a second tap does it again.
TEST_F(ColourCommandsTest, UndoAfterEachCommandRestoresPixelsAndPaletteTogether) {
    struct Case {
        const char* name;
        int paletteCount;
        int button;
        // Sets up the answers or dialog input a command will ask for. TRANS asks nothing, so its
        // script is empty.
        std::function<void(ScriptedHost&)> script;
    };
    const Case cases[] = {
        {"HLS", 30, 1,
         [](ScriptedHost& h) {
             h.OnDialog<HlsDialog>([](HlsDialog& d) {
                 d.SetShifts(90, -20, 30);
                 return DialogResult::Ok;
             });
         }},
        {"256 COLOR", kFullColourButtons, 3,
         [](ScriptedHost& h) { h.QueueAnswer(MessageAnswer::Yes); }},
        {"RGB", 30, 2, [](ScriptedHost& h) { h.QueueAnswer(MessageAnswer::Yes); }},
        {"COLOR EDIT", 30, 0,
         [](ScriptedHost& h) {
             h.OnDialog<RgbDialog>([](RgbDialog& d) {
                 d.SetColour(5, 6, 7);
                 return DialogResult::Ok;
             });
         }},
        {"TRANS", 30, 4, [](ScriptedHost&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.paletteCount);
        const std::vector<COLORREF> pixels = Pixels();
        // A copy of the whole palette, needed because the command overwrites entries in place.
        const auto palette = picture.palette;
        c.script(host);
        Press(c.button);
        // The state after the command is recorded instead of being spelled out for each case, and
        // the second tap on the undo cell has to return to it.
        const std::vector<COLORREF> changedPixels = Pixels();
        const int changedCount = picture.paletteCount;
        const int changedTransparency = picture.hasTransparency;
        // Stops here if no undo step was made, since the taps below would then test nothing.
        ASSERT_TRUE(State().undoAvailable);

        Undo();
        EXPECT_EQ(Pixels(), pixels);
        EXPECT_EQ(picture.paletteCount, c.paletteCount);
        // The toolbar keeps its own palette count, which has to follow the picture's in both
        // directions, or the wrong button row would be shown.
        EXPECT_EQ(State().paletteCount, c.paletteCount);
        EXPECT_FALSE(picture.hasTransparency);
        // All 256 entries are compared, not just those in use, because a reduction fills entries
        // that the full-colour picture did not count.
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(picture.PaletteColour(i),
                      MakeColour(palette[i].red, palette[i].green, palette[i].blue))
                << i;

        Undo();
        EXPECT_EQ(Pixels(), changedPixels);
        EXPECT_EQ(picture.paletteCount, changedCount);
        EXPECT_EQ(State().paletteCount, changedCount);
        EXPECT_EQ(picture.hasTransparency, changedTransparency);
    }
}

class PaletteImageTest : public ColourCommandsTest {
  protected:
    // A palette image of `width` × `height` in the palette folder, one colour.
    std::u16string WritePaletteImage(int width, int height, COLORREF colour) {
        Picture bitmap;
        testing::MakePicture(bitmap, width, height, colour);
        // The folder is created through the file system's path while the image is written through
        // the device's path, so both have to lead to the same place. The device path is returned,
        // as that is the form the settings remember.
        std::filesystem::create_directories(devicepaths::DataFolder() / "palette");
        const std::u16string path = devicepaths::ProgramFolder() + u"palette\\warm.bmp";
        EXPECT_TRUE(WriteBmpFile(bitmap, path));
        return path;
    }
};

TEST_F(PaletteImageTest, ASmallImageReplacesTheSpectrumAloneAndIsRemembered) {
    Open(kFullColourButtons);
    // The buffer refers to the toolbar's own pixels, so the reads after the command see what it
    // has drawn.
    const PixelBuffer image = toolbar.Image();
    const COLORREF besideSpectrum = ReadPixel(image, 215, 370);  // the check boxes' artwork
    const std::u16string path = WritePaletteImage(60, 50, MakeColour(10, 200, 30));
    host.OnDialog<PaletteListDialog>([](PaletteListDialog& dialog) {
        EXPECT_EQ(dialog.names(), std::vector<std::u16string>{u"warm.bmp"});
        // Stands in for a user choosing from the list; Ok then makes the choice final before the
        // dialog reports its result.
        dialog.chosenName = u"warm.bmp";
        dialog.Ok();
        return DialogResult::Ok;
    });
    Press(0);
    // The 60 by 50 image is placed at the panel's corner, so its last pixel is at (59, 770 + 49).
    // Beyond it the panel must be white, not the remains of the spectrum.
    EXPECT_EQ(ReadPixel(image, 59, 770 + 49), MakeColour(10, 200, 30));
    EXPECT_EQ(ReadPixel(image, 61, 770 + 20), 0xFFFFFFu);   // no spectrum right of it
    EXPECT_EQ(ReadPixel(image, 20, 770 + 120), 0xFFFFFFu);  // nor below it
    EXPECT_EQ(ReadPixel(image, 215, 370), besideSpectrum);
    EXPECT_EQ(settings.paletteFile.View(), path);
    // Loading an image changes where colours are picked from, not the picture, so there is nothing
    // to save.
    EXPECT_FALSE(State().modified);
}

TEST_F(PaletteImageTest, AFileThatCannotBeReadOrNoChoiceChangesNothing) {
    Open(kFullColourButtons);
    const PixelBuffer image = toolbar.Image();
    const COLORREF spectrum = ReadPixel(image, 30, 770 + 30);
    // A direct call with a path to no file reports failure; the spectrum and the remembered path
    // are checked once for both attempts at the end.
    EXPECT_FALSE(commands.LoadPaletteImage(devicepaths::ProgramFolder() + u"palette\\none.bmp"));
    host.OnDialog<PaletteListDialog>([](PaletteListDialog& dialog) {
        dialog.Ok();  // nothing chosen
        return DialogResult::Ok;
    });
    Press(0);
    EXPECT_EQ(ReadPixel(image, 30, 770 + 30), spectrum);
    EXPECT_TRUE(settings.paletteFile.Empty());
}

TEST_F(PaletteImageTest, TheRememberedImageIsLoadedAgainWhenItsPathIsLongEnough) {
    Open(kFullColourButtons);
    const std::u16string path = WritePaletteImage(30, 30, MakeColour(1, 2, 3));
    // This path is just two characters, a backslash and a letter, which is too short to be taken
    // for a file, so the panel must stay as it was.
    settings.paletteFile.Assign(u"\\a");
    commands.LoadRememberedPaletteImage();
    EXPECT_NE(ReadPixel(toolbar.Image(), 5, 770 + 5), MakeColour(1, 2, 3));
    // Assigning the path draws nothing; the image appears with the call that loads it.
    settings.paletteFile.Assign(path);
    commands.LoadRememberedPaletteImage();
    EXPECT_EQ(ReadPixel(toolbar.Image(), 5, 770 + 5), MakeColour(1, 2, 3));
}

}  // namespace
}  // namespace dorimo
