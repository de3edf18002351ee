#pragma once

#include "canvas/CanvasToolbar.h"
#include "picture/Picture.h"
#include "picture/UndoHistory.h"
#include "platform/Host.h"
#include "platform/Translation.h"
#include "settings/SettingsRecord.h"
#include "tools/DrawState.h"

namespace dorimo {

// Saving from the canvas: the save dialog, then the writer of the chosen format, then a message
// with the result. By the toolbar's button the quality chosen is used and remembered and the
// picture counts as saved; by the "保存" key JPEG is always quality 8, nothing is remembered and
// the picture still counts as changed. Either way a saved picture takes the new path, and the
// undo history stays: going back to the step saved by the button takes the unsaved mark away,
// while after a save by the key no step counts as saved (it keeps the mark, as the handheld
// does, and the file no longer holds the steps before).
class CanvasSave final : public SaveCommand {
  public:
    static constexpr int kKeyJpegQuality = 8;
    static constexpr ScreenText kSaved = Tr(u"保存しました");
    static constexpr ScreenText kFailed = Tr(u"保存に失敗しました");
    static constexpr ScreenText kOverwrite = Tr(u"同名のファイルが存在します。上書きしますか？");

    CanvasSave(Host& host, Picture& picture, SettingsRecord& settings, DrawState& state,
               UndoHistory& history)
        : host_(host), picture_(picture), settings_(settings), state_(state), history_(history) {}

    void SaveFromCanvas(bool byKey) override;

  private:
    Host& host_;
    Picture& picture_;
    SettingsRecord& settings_;
    DrawState& state_;
    UndoHistory& history_;
};

// Whether `target` may be written: it is no other file, or the user says another file of its name
// may be replaced (kOverwrite). The picture's own file, `own`, under any spelling of its path is
// no other file.
bool MayReplace(Host& host, std::u16string_view target, std::u16string_view own);

}  // namespace dorimo
