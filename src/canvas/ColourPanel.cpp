#include "canvas/ColourPanel.h"

#include <algorithm>

#include "toolbar/ToolbarSheet.h"

namespace dorimo {
namespace {

using namespace toolbarsheet;

static_assert(ColourPanel::kAreaTop == kToolbarSheetTop + kToolbarSheetHeight,
              "the colour area lies right below the sprite sheet");

constexpr int kCellWidth = 10;
constexpr int kCellHeight = 9;
constexpr int kCellsPerRow = 20;

int EntryAt(int x, int y) {
    return x / kCellWidth + kCellsPerRow * (y / kCellHeight);
}
int CellCentreX(int entry) {
    return (entry % kCellsPerRow) * kCellWidth + 5;
}
int CellCentreY(int entry) {
    return (entry / kCellsPerRow) * kCellHeight + 5;
}

bool IsPalettePicture(const DrawState& state) {
    return state.paletteCount > 0 && state.palette != nullptr;
}

COLORREF EntryColour(const DrawState& state, int entry) {
    const PaletteEntry& e = (*state.palette)[entry];
    return MakeColour(e.red, e.green, e.blue);
}

// The current colour of the colour rule: the eraser's while the eraser is the tool.
struct CurrentColour {
    COLORREF& base;
    std::int32_t& shade;
    COLORREF& colour;
    std::int32_t& markX;
    std::int32_t& markY;
};

CurrentColour Current(DrawState& s) {
    if (s.tool == kToolEraser) {
        return {s.eraserBase, s.eraserShade, s.eraserColour, s.eraserMarkX, s.eraserMarkY};
    }
    return {s.penBase, s.penShade, s.penColour, s.penMarkX, s.penMarkY};
}

std::uint8_t Shaded(int c, int shade) {
    return static_cast<std::uint8_t>(shade < 0 ? c + c * shade / 10 : c + (255 - c) * shade / 10);
}

void DrawButtonRow(const PixelBuffer& image, const DrawState& state, const Picture* picture) {
    LightenRect(image, 40, 100, 200, 40);
    const bool palette = IsPalettePicture(state);
    const int sheetButtons[5] = {palette ? 5 : 0, 1, 2, 3, 4};
    for (int b = 0; b < 5; ++b) {
        const int x = 40 + 40 * b;
        const Piece button = ColourButton(sheetButtons[b]);
        BlitMode(image, x, 100, button.w, button.h, image, button.x, button.y, 6);
        const bool greyed = palette ? b == 3 : (b == 2 || b == 4);
        if (greyed) LightenRect(image, x, 100, 40, 40);
    }
    if (palette && picture != nullptr && picture->hasTransparency) {
        const bool light = picture->transparentRed > 170 && picture->transparentGreen > 170 &&
                           picture->transparentBlue > 170;
        const std::uint8_t frame = light ? 0 : 255;
        FillColour(image, 207, 119, 12, 12, frame, frame, frame);
        FillColour(image, 208, 120, 10, 10, picture->transparentRed, picture->transparentGreen,
                   picture->transparentBlue);
    }
}

}  // namespace

void ColourPanel::Build(const PixelBuffer& image, DrawState& state, bool reset) {
    FillWhite(image, 0, kAreaTop, 240, 120);
    if (!IsPalettePicture(state)) {
        BlitRop(image, 0, kAreaTop, kSpectrum.w, kSpectrum.h, image, kSpectrum.x, kSpectrum.y,
                SRCCOPY);
        if (reset) {
            state.eraserBase = state.eraserColour = 0xFFFFFF;
            state.eraserShade = 0;
            state.eraserMarkX = state.eraserMarkY = 1;
        }
        return;
    }
    const int count = std::min(state.paletteCount, 256);
    for (int i = 0; i < count; ++i) {
        const COLORREF c = EntryColour(state, i);
        FillColour(image, (i % kCellsPerRow) * kCellWidth,
                   kAreaTop + (i / kCellsPerRow) * kCellHeight, kCellWidth, kCellHeight, RedOf(c),
                   GreenOf(c), BlueOf(c));
    }
    if (!reset) return;
    int lightest = -1, lightestSum = 0;
    for (int i = 0; i < count; ++i) {
        const COLORREF c = EntryColour(state, i);
        const int sum = RedOf(c) + GreenOf(c) + BlueOf(c);
        if (sum > lightestSum) lightest = i, lightestSum = sum;
    }
    if (lightest >= 0) {
        state.eraserBase = state.eraserColour = EntryColour(state, lightest);
        state.eraserShade = 0;
        state.eraserMarkX = CellCentreX(lightest);
        state.eraserMarkY = CellCentreY(lightest);
    }
    state.penBase = state.penColour = EntryColour(state, 0);
    state.penShade = 0;
    state.penMarkX = state.penMarkY = 5;
}

void ColourPanel::DrawFace(const PixelBuffer& image, const DrawState& state,
                           const Picture* picture) {
    BlitMode(image, 40, 5, 200, 135, image, 0, kAreaTop, 6);
    const int markX = state.tool == kToolEraser ? state.eraserMarkX : state.penMarkX;
    const int markY = state.tool == kToolEraser ? state.eraserMarkY : state.penMarkY;
    InvertRect(image, markX + 37, markY + 5, 7, 1);
    InvertRect(image, markX + 40, markY + 2, 1, 7);
    if (state.colourButtons) DrawButtonRow(image, state, picture);
}

bool ColourPanel::InArea(int x, int y, int left, int top) {
    return x > left + 40 && x < left + 240 && y > top + 5 && y < top + 135;
}

void ColourPanel::Pick(const PixelBuffer& image, DrawState& state, int dx, int dy, int left,
                       int top, RedrawRequest& request) {
    if (IsPalettePicture(state) && EntryAt(dx, dy) >= state.paletteCount) return;
    CurrentColour current = Current(state);
    request.Add({left + 37 + current.markX, top + 2 + current.markY, 7, 7});
    current.colour = current.base = ReadPixel(image, dx, kAreaTop + dy);
    current.shade = 0;
    current.markX = dx;
    current.markY = dy;
    request.Add({left + 5, top + 55, 10, 20});
    request.Add({left + 37 + dx, top + 2 + dy, 7, 7});
    request.Add({left + 165, top + 145, 70, 15});
}

ActionResult ColourPanel::Down(const PixelBuffer& image, DrawState& state, int x, int y, int left,
                               int top, RedrawRequest& request) {
    picking_ = false;
    if (!InArea(x, y, left, top)) return ActionResult::Handled;
    if (state.colourButtons && y > top + 100) return ActionResult::Handled;
    picking_ = true;
    Pick(image, state, x - left - 40, y - top - 5, left, top, request);
    return ActionResult::RefreshRects;
}

ActionResult ColourPanel::Move(const PixelBuffer& image, DrawState& state, int x, int y, int left,
                               int top, RedrawRequest& request) {
    if (!picking_) return ActionResult::Handled;
    x = std::clamp(x, left + 41, left + 239);
    y = std::clamp(y, top + 6, top + 134);
    Pick(image, state, x - left - 40, y - top - 5, left, top, request);
    return ActionResult::RefreshRects;
}

ActionResult ColourPanel::Up(const PixelBuffer& image, DrawState& state, int x, int y, int left,
                             int top, RedrawRequest& request) {
    const bool picking = picking_;
    picking_ = false;
    if (!picking || !InArea(x, y, left, top)) return ActionResult::Handled;
    Pick(image, state, x - left - 40, y - top - 5, left, top, request);
    return ActionResult::RefreshRects;
}

bool ColourPanel::Step(const PixelBuffer& image, DrawState& state, int step) {
    CurrentColour current = Current(state);
    if (!IsPalettePicture(state)) {
        current.shade = std::clamp(current.shade + step, -10, 10);
        const COLORREF b = current.base;
        current.colour =
            MakeColour(Shaded(RedOf(b), current.shade), Shaded(GreenOf(b), current.shade),
                       Shaded(BlueOf(b), current.shade));
        return true;
    }
    int entry = EntryAt(current.markX, current.markY) + step;
    const int count = std::min(state.paletteCount, 256);
    if (entry >= count) entry = 0;
    if (entry < 0) entry = count - 1;
    current.markX = CellCentreX(entry);
    current.markY = CellCentreY(entry);
    current.colour = current.base = ReadPixel(image, current.markX, kAreaTop + current.markY);
    current.shade = 0;
    return true;
}

}  // namespace dorimo
