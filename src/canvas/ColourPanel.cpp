/*
 * Draws the colour tab into the toolbar image and turns taps and key steps into the current tool's
 * colour or a button command. Picked colours, and palette entries reached by Step, are read back
 * from the pixels Build painted at kAreaTop, so Build must run first and again when the palette
 * changes. Down decides whether a tap picks or presses; Move and Up follow picking_ and pressed_.
 * A command waits in command_ until TakeCommand fetches it or the next Down clears it.
 */
#include "canvas/ColourPanel.h"

#include <algorithm>
#include <utility>

#include "canvas/PaletteGrid.h"
#include "toolbar/ToolbarSheet.h"

namespace dorimo {
namespace {

using Grid = PaletteGrid;
using namespace toolbarsheet;

static_assert(ColourPanel::kAreaTop == kToolbarSheetTop + kToolbarSheetHeight,
              "the colour area lies right below the sprite sheet");

bool IsPalettePicture(const DrawState& state) {
    return state.paletteCount > 0 && state.palette != nullptr;
}

COLORREF EntryColour(const DrawState& state, int entry) {
    const PaletteEntry& e = (*state.palette)[entry];
    return MakeColour(e.red, e.green, e.blue);
}

// Moves channel c by shade tenths of the way to 0 or to 255, with shade in −10..10. For c = 100,
// −5 gives 50 and 5 gives 100 + 775 / 10 = 177; −10 and 10 reach 0 and 255 exactly.
std::uint8_t Shaded(int c, int shade) {
    return static_cast<std::uint8_t>(shade < 0 ? c + c * shade / 10 : c + (255 - c) * shade / 10);
}

void DrawButtonRow(const PixelBuffer& image, const DrawState& state, const Picture* picture) {
    // The row is lightened before the faces go in, since Multiply can only darken what lies there;
    // a greyed button is lightened once more over its face.
    LightenRect(image, 40, 100, 200, 40);
    const bool palette = IsPalettePicture(state);
    const int sheetButtons[ColourPanel::kButtonCount] = {palette ? 5 : 0, 1, 2, 3, 4};
    for (int b = 0; b < ColourPanel::kButtonCount; ++b) {
        const int x = 40 + 40 * b;
        const Piece button = ColourButton(sheetButtons[b]);
        BlitMode(image, x, 100, button.w, button.h, image, button.x, button.y, BlendMode::Multiply);
        if (ColourPanel::CommandAt(palette, b) == ColourCommand::None) {
            LightenRect(image, x, 100, 40, 40);
        }
    }
    if (palette && picture != nullptr && picture->hasTransparency) {
        // The frame contrasts with the swatch: (200, 200, 200) gets black, (255, 255, 0) white
        // because its blue is not above 170.
        const bool light = picture->transparentRed > 170 && picture->transparentGreen > 170 &&
                           picture->transparentBlue > 170;
        const std::uint8_t frame = light ? 0 : 255;
        FillColour(image, 207, 119, 12, 12, frame, frame, frame);
        FillColour(image, 208, 120, 10, 10, picture->transparentRed, picture->transparentGreen,
                   picture->transparentBlue);
        DrawNumber3(image, 219, 125, picture->transparentIndex + 1,
                    DigitStrip{image, kDigits.x, kDigits.y});
    }
}

}  // namespace

void ColourPanel::Build(const PixelBuffer& image, DrawState& state, bool reset) {
    FillWhite(image, 0, kAreaTop, 240, 120);
    if (!IsPalettePicture(state)) {
        BlitRop(image, 0, kAreaTop, kSpectrum.w, kSpectrum.h, image, kSpectrum.x, kSpectrum.y,
                SRCCOPY);
        if (reset) {
            state.eraser.Take(0xFFFFFF);
            state.eraser.markX = state.eraser.markY = 1;
        }
        return;
    }
    // 256 cells need 13 rows of 9 pixels, 117 of the 120 just whitened.
    const int count = std::min(state.paletteCount, 256);
    for (int i = 0; i < count; ++i) {
        const COLORREF c = EntryColour(state, i);
        FillColour(image, (i % Grid::kCellsPerRow) * Grid::kCellWidth,
                   kAreaTop + (i / Grid::kCellsPerRow) * Grid::kCellHeight, Grid::kCellWidth,
                   Grid::kCellHeight, RedOf(c), GreenOf(c), BlueOf(c));
    }
    if (!reset) return;
    int lightest = -1, lightestSum = 0;
    for (int i = 0; i < count; ++i) {
        const COLORREF c = EntryColour(state, i);
        const int sum = RedOf(c) + GreenOf(c) + BlueOf(c);
        // The strict comparison keeps the first of equally light entries; an all-black palette
        // leaves lightest at −1 and the eraser as it was.
        if (sum > lightestSum) lightest = i, lightestSum = sum;
    }
    if (lightest >= 0) {
        state.eraser.Take(EntryColour(state, lightest));
        Grid::Mark(state.eraser, lightest);
    }
    state.pen.Take(EntryColour(state, 0));
    Grid::Mark(state.pen, 0);
}

void ColourPanel::DrawFace(const PixelBuffer& image, const DrawState& state,
                           const Picture* picture) const {
    BlitMode(image, 40, 5, 200, 135, image, 0, kAreaTop, BlendMode::Multiply);
    const ToolColour& current = state.Current();
    // The bars cross at (markX + 40, markY + 5), which is inverted twice and so keeps the picked
    // pixel visible.
    InvertRect(image, current.markX + 37, current.markY + 5, 7, 1);
    InvertRect(image, current.markX + 40, current.markY + 2, 1, 7);
    if (!state.colourButtons) return;
    DrawButtonRow(image, state, picture);
    if (pressed_ >= 0) InvertRect(image, (pressed_ + 1) * 40, 100, 40, 40);
}

// DrawButtonRow greys by these tables, Down refuses by them and Up takes its command from them, so
// a change here reaches all three.
ColourCommand ColourPanel::CommandAt(bool palettePicture, int b) {
    static constexpr ColourCommand kFullColour[kButtonCount] = {
        ColourCommand::LoadPalette, ColourCommand::Hls, ColourCommand::None, ColourCommand::Reduce,
        ColourCommand::None};
    static constexpr ColourCommand kPalette[kButtonCount] = {
        ColourCommand::EditEntry, ColourCommand::Hls, ColourCommand::FullColour,
        ColourCommand::None, ColourCommand::Transparency};
    if (b < 0 || b >= kButtonCount) return ColourCommand::None;
    return palettePicture ? kPalette[b] : kFullColour[b];
}

ColourCommand ColourPanel::TakeCommand() {
    return std::exchange(command_, ColourCommand::None);
}

Rect ColourPanel::ButtonRect(int b, int left, int top) {
    return {left + (b + 1) * 40, top + 100, 40, 40};
}

// The edges are excluded, leaving left + 41 to left + 239 and top + 6 to top + 134, the range Move
// clamps to. The button column (x − left − 40) / 40 is therefore 0 to 4.
bool ColourPanel::InArea(int x, int y, int left, int top) {
    return x > left + 40 && x < left + 240 && y > top + 5 && y < top + 135;
}

void ColourPanel::Pick(const PixelBuffer& image, DrawState& state, int dx, int dy, int left,
                       int top, RedrawRequest& request) {
    // Blank cells after the last entry change nothing: with 16 entries, dx 165 in the top row
    // gives entry 16 and is refused.
    if (IsPalettePicture(state) && Grid::EntryAt(dx, dy) >= state.paletteCount) return;
    ToolColour& current = state.Current();
    // The old cross is queued before markX and markY are overwritten, or its place would be lost
    // and it would stay on screen.
    request.Add({left + 37 + current.markX, top + 2 + current.markY, 7, 7});
    current.Take(ReadPixel(image, dx, kAreaTop + dy));
    current.markX = dx;
    current.markY = dy;
    request.Add({left + 5, top + 55, 10, 20});
    request.Add({left + 37 + dx, top + 2 + dy, 7, 7});
    request.Add({left + 165, top + 145, 70, 15});
}

ActionResult ColourPanel::Down(const PixelBuffer& image, DrawState& state, int x, int y, int left,
                               int top, RedrawRequest& request) {
    picking_ = false;
    pressed_ = -1;
    command_ = ColourCommand::None;
    if (!InArea(x, y, left, top)) return ActionResult::Handled;
    if (state.colourButtons && y > top + 100) {
        const int b = (x - left - 40) / 40;
        // A greyed button takes nothing for the rest of the tap.
        if (CommandAt(IsPalettePicture(state), b) == ColourCommand::None) {
            return ActionResult::Handled;
        }
        pressed_ = b;
        request.Add(ButtonRect(b, left, top));
        return ActionResult::RefreshRects;
    }
    picking_ = true;
    Pick(image, state, x - left - 40, y - top - 5, left, top, request);
    return ActionResult::RefreshRects;
}

ActionResult ColourPanel::Move(const PixelBuffer& image, DrawState& state, int x, int y, int left,
                               int top, RedrawRequest& request) {
    if (!picking_) return ActionResult::Handled;
    // A drag past the edge keeps picking along the border.
    x = std::clamp(x, left + 41, left + 239);
    y = std::clamp(y, top + 6, top + 134);
    Pick(image, state, x - left - 40, y - top - 5, left, top, request);
    return ActionResult::RefreshRects;
}

ActionResult ColourPanel::Up(const PixelBuffer& image, DrawState& state, int x, int y, int left,
                             int top, RedrawRequest& request) {
    const bool picking = picking_;
    picking_ = false;
    if (pressed_ >= 0) {
        const int pressed = std::exchange(pressed_, -1);
        // Sliding off the button before release cancels the command; the button is refreshed
        // either way because it no longer shows as pressed.
        if (InArea(x, y, left, top) && y > top + 100 && (x - left - 40) / 40 == pressed) {
            command_ = CommandAt(IsPalettePicture(state), pressed);
        }
        request.Add(ButtonRect(pressed, left, top));
        return ActionResult::RefreshRects;
    }
    if (!picking || !InArea(x, y, left, top)) return ActionResult::Handled;
    Pick(image, state, x - left - 40, y - top - 5, left, top, request);
    return ActionResult::RefreshRects;
}

bool ColourPanel::Step(const PixelBuffer& image, DrawState& state, int step) {
    ToolColour& current = state.Current();
    if (!IsPalettePicture(state)) {
        current.shade = std::clamp(current.shade + step, -10, 10);
        const COLORREF b = current.base;
        // Computed from base, not from the last colour, so rounding does not pile up over steps
        // and shade 0 gives base back.
        current.colour =
            MakeColour(Shaded(RedOf(b), current.shade), Shaded(GreenOf(b), current.shade),
                       Shaded(BlueOf(b), current.shade));
        return true;
    }
    // Starts from the cell under the mark: (25, 14) is entry 22, and a step of 1 moves the mark to
    // (35, 14). Past either end it wraps around.
    int entry = Grid::EntryAt(current.markX, current.markY) + step;
    const int count = std::min(state.paletteCount, 256);
    if (entry >= count) entry = 0;
    if (entry < 0) entry = count - 1;
    Grid::Mark(current, entry);
    // Reads the cell at the new mark, so Mark has to run first.
    current.Take(ReadPixel(image, current.markX, kAreaTop + current.markY));
    return true;
}

}  // namespace dorimo
