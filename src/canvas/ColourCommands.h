#pragma once

#include <string_view>

#include "canvas/CanvasToolbar.h"
#include "picture/Picture.h"
#include "platform/Host.h"
#include "platform/Translation.h"
#include "settings/SettingsRecord.h"

namespace dorimo {

// The commands of the colour tab's button row, and the palette image that can replace the
// spectrum. Every command that changes pixels, the palette or the transparency is one undo step
// (it keeps all of them together) and marks the picture as changed.
class ColourCommands final : public ColourCommandRunner {
  public:
    static constexpr ScreenText kToFullColour = Tr(u"フルカラーに変更しますか？");
    static constexpr ScreenText kReduce = Tr(u"256色に減色しますか？");
    // A remembered palette image path shorter than this is not loaded.
    static constexpr std::size_t kMinRememberedPath = 4;

    ColourCommands(Host& host, Picture& picture, SettingsRecord& settings, CanvasToolbar& toolbar)
        : host_(host), picture_(picture), settings_(settings), toolbar_(toolbar) {}

    ActionResult RunColourCommand(ColourCommand command) override;

    // Copies the bitmap file's top-left part into the spectrum's place of the sprite sheet (for
    // as long as this toolbar lives), remembers the path and shows it; false, changing nothing,
    // when the file cannot be read.
    bool LoadPaletteImage(std::u16string_view path);
    // When the toolbar is built: the palette image remembered in the settings, if any.
    void LoadRememberedPaletteImage();

  private:
    ActionResult LoadPalette();
    ActionResult Hls();
    ActionResult ToFullColour();
    ActionResult Reduce();
    ActionResult SetTransparency();
    ActionResult EditEntry();

    // The entry of the palette cell under a mark, within the palette.
    int EntryUnder(const ToolColour& colour) const;
    // A Yes/No question; true for Yes.
    bool Confirm(std::u16string_view question);
    // After a change of the picture's colours: redraws the colour area and both faces.
    ActionResult Rebuild(bool reset);

    Host& host_;
    Picture& picture_;
    SettingsRecord& settings_;
    CanvasToolbar& toolbar_;
};

}  // namespace dorimo
