/*
 * Applies the colour buttons' commands to the picture and the toolbar's draw state, which have to
 * stay in step. Where a command asks something, it asks first, so a refusal returns Handled with
 * nothing touched. After that it opens an undo step, changes the picture, commits and sets the
 * modified flag; with no history to commit to, the change still goes ahead. On success all but the
 * transparency command finish in Rebuild, which redraws the colour area from the new state.
 */
#include "canvas/ColourCommands.h"

#include <algorithm>

#include "canvas/PaletteGrid.h"
#include "dialogs/FileListDialog.h"
#include "dialogs/HlsDialog.h"
#include "dialogs/RgbDialog.h"
#include "imagefiles/bmp/BmpFile.h"
#include "picture/ColourReduction.h"
#include "toolbar/ToolbarSheet.h"
#include "tools/UndoRule.h"

namespace dorimo {

using toolbarsheet::kSpectrum;

ActionResult ColourCommands::RunColourCommand(ColourCommand command) {
    switch (command) {
        case ColourCommand::LoadPalette:
            return LoadPalette();
        case ColourCommand::Hls:
            return Hls();
        case ColourCommand::FullColour:
            return ToFullColour();
        case ColourCommand::Reduce:
            return Reduce();
        case ColourCommand::Transparency:
            return SetTransparency();
        case ColourCommand::EditEntry:
            return EditEntry();
        case ColourCommand::None:
            break;
    }
    return ActionResult::Handled;
}

// The file is read into a picture of its own, and only once the toolbar is ready, so a failed read
// leaves the sheet, the settings and the canvas's picture as they were.
bool ColourCommands::LoadPaletteImage(std::u16string_view path) {
    Picture bitmap;
    if (!toolbar_.ready() || !ReadBmpFile(bitmap, path, false) || !bitmap.HasSurface()) {
        return false;
    }
    // Only the spectrum's piece of the sheet is replaced: the artwork beside it stays, and a
    // smaller image leaves white, not the spectrum, around it.
    const PixelBuffer image = toolbar_.Image();
    FillWhite(image, kSpectrum.x, kSpectrum.y, kSpectrum.w, kSpectrum.h);
    // The copy starts at the image's top-left: a larger image loses its right and bottom, and the
    // minimum keeps the copy within a smaller one.
    BlitRop(image, kSpectrum.x, kSpectrum.y, std::min(bitmap.width(), kSpectrum.w),
            std::min(bitmap.height(), kSpectrum.h), bitmap.Surface(), 0, 0, SRCCOPY);
    settings_.paletteFile.Assign(path);
    Rebuild(false);
    return true;
}

void ColourCommands::LoadRememberedPaletteImage() {
    // Copied into a string of its own, because LoadPaletteImage assigns to the very field this
    // view looks at.
    const std::u16string path(settings_.paletteFile.View());
    if (path.size() >= kMinRememberedPath) LoadPaletteImage(path);
}

int ColourCommands::EntryUnder(const ToolColour& colour) const {
    const int entry = PaletteGrid::EntryAt(colour.markX, colour.markY);
    // A mark at (35, 22) gives 3 + 20 * 2 = entry 43, which a palette of 16 colours brings down to
    // 15. With an empty palette the upper bound would be -1; the outer maximum lifts it to 0, so
    // the clamp keeps a valid range.
    return std::clamp(entry, 0, std::max(std::min(picture_.paletteCount, 256) - 1, 0));
}

bool ColourCommands::Confirm(std::u16string_view question) {
    return host_.ShowMessage(question, MessageButtons::YesNo, MessageIcon::Question) ==
           MessageAnswer::Yes;
}

ActionResult ColourCommands::Rebuild(bool reset) {
    ColourPanel::Build(toolbar_.Image(), toolbar_.State(), reset);
    toolbar_.Repaint(CanvasToolbar::kStripPart | CanvasToolbar::kPanelPart);
    return ActionResult::RefreshAll;
}

ActionResult ColourCommands::LoadPalette() {
    PaletteListDialog dialog;
    if (host_.RunModal(dialog) != DialogResult::Ok || dialog.resultPath.empty()) {
        return ActionResult::Handled;
    }
    return LoadPaletteImage(dialog.resultPath) ? ActionResult::RefreshAll : ActionResult::Handled;
}

ActionResult ColourCommands::Hls() {
    DrawState& state = toolbar_.State();
    // The pen and eraser colours go in by address, so that Apply can change them along with the
    // picture.
    HlsDialog dialog(
        picture_, state.paletteCount, toolbar_.Digits(),
        {&state.pen.colour, &state.pen.base, &state.eraser.colour, &state.eraser.base});
    if (host_.RunModal(dialog) != DialogResult::Ok) return ActionResult::Handled;
    // Accepting the dialog with all three at zero changes nothing, so it must not leave an undo
    // step or a modified mark.
    if (dialog.hue() == 0 && dialog.lightness() == 0 && dialog.saturation() == 0) {
        return ActionResult::Handled;
    }
    UndoHistory* history = BeginUndoableChange(toolbar_);
    dialog.Apply();
    if (history != nullptr) history->CommitWhole();
    state.modified = true;
    return Rebuild(false);
}

ActionResult ColourCommands::ToFullColour() {
    if (!Confirm(kToFullColour)) return ActionResult::Handled;
    UndoHistory* history = BeginUndoableChange(toolbar_);
    DrawState& state = toolbar_.State();
    state.modified = true;
    // Both counts must be zero before Rebuild: Build is handed the draw state and not the picture,
    // and chooses between spectrum and grid from it.
    state.paletteCount = picture_.paletteCount = 0;
    picture_.hasTransparency = false;
    if (history != nullptr) history->Commit();  // the pixels stay as they are
    return Rebuild(true);
}

ActionResult ColourCommands::Reduce() {
    if (!Confirm(kReduce)) return ActionResult::Handled;
    UndoHistory* history = BeginUndoableChange(toolbar_);
    // Seconds for a large picture: a busy cursor, and no messages pumped, so no stylus input
    // reaches the canvas meanwhile.
    host_.ShowBusy(true);
    const bool reduced = ReduceTo256Colours(picture_);
    // Lifted before the result is looked at, so that a failure does not leave the busy cursor on.
    host_.ShowBusy(false);
    if (!reduced) return ActionResult::Handled;
    if (history != nullptr) history->CommitWhole();
    DrawState& state = toolbar_.State();
    state.modified = true;
    // A small picture of few colours keeps them: its palette may hold fewer than 256 entries.
    state.paletteCount = picture_.paletteCount;
    // With reset the pen takes entry 0.
    return Rebuild(true);
}

ActionResult ColourCommands::SetTransparency() {
    DrawState& state = toolbar_.State();
    UndoHistory* history = BeginUndoableChange(toolbar_);
    // The pen's mark decides here even while the eraser is the current tool; EditEntry goes by the
    // current one.
    const int entry = EntryUnder(state.pen);
    const PaletteEntry colour = picture_.palette[entry];
    picture_.hasTransparency = true;
    picture_.transparentIndex = entry;
    picture_.transparentRed = colour.red;
    picture_.transparentGreen = colour.green;
    picture_.transparentBlue = colour.blue;
    if (history != nullptr) history->Commit();  // the colours alone
    state.modified = true;
    return toolbar_.RepaintAll();
}

ActionResult ColourCommands::EditEntry() {
    DrawState& state = toolbar_.State();
    const int entry = EntryUnder(state.Current());
    const PaletteEntry old = picture_.palette[entry];
    RgbDialog dialog(toolbar_.Digits(), old);
    if (host_.RunModal(dialog) != DialogResult::Ok) return ActionResult::Handled;
    const PaletteEntry n = dialog.newColour;
    UndoHistory* history = BeginUndoableChange(toolbar_);
    // The pixels are found by their old colour, not by an entry number, so the old colour is
    // copied out before the palette entry is overwritten below.
    ReplaceColour(picture_.Surface(), 0, 0, picture_.width(), picture_.height(), old.red, old.green,
                  old.blue, n.red, n.green, n.blue);
    picture_.palette[entry] = n;
    // The transparent colour is held as a copy beside its index, so it has to follow when that
    // entry is edited.
    if (entry == picture_.transparentIndex) {
        picture_.transparentRed = n.red;
        picture_.transparentGreen = n.green;
        picture_.transparentBlue = n.blue;
    }
    if (history != nullptr) history->CommitWhole();
    // The tool holds its own copy of the colour as well; without this it would go on drawing in
    // the colour just replaced.
    state.Current().Take(MakeColour(n.red, n.green, n.blue));
    state.modified = true;
    return Rebuild(false);
}

}  // namespace dorimo
