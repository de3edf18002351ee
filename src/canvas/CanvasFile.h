#pragma once

#include <string>

#include "imagefiles/PictureResult.h"
#include "imagefiles/WritePicture.h"
#include "picture/Picture.h"
#include "picture/UndoHistory.h"
#include "platform/Host.h"
#include "platform/Translation.h"
#include "settings/SettingsRecord.h"
#include "tools/DrawState.h"

namespace dorimo {

// The desktop's ways with the canvas's file, beside the handheld's save dialog: Ctrl+S writes the
// picture back to its own file, Ctrl+Shift+S saves it as another through the desktop's file
// dialog, and the question before unsaved changes go can save them. A saved picture counts as
// saved and keeps its undo history, in which the step saved is marked. Success shows nothing (the
// window's title loses its mark); a failure says why.
class CanvasFile {
  public:
    static constexpr ScreenText kCloseQuestion = Tr(u"変更内容を保存しますか？");

    CanvasFile(Host& host, Picture& picture, SettingsRecord& settings, DrawState& state,
               UndoHistory& history)
        : host_(host), picture_(picture), settings_(settings), state_(state), history_(history) {}

    // The file name Save As offers for a picture without a file of its own (a pasted one).
    void SetNameForNewPicture(std::u16string name) { newName_ = std::move(name); }

    // Ctrl+S: the picture back to its own file in its own format (OwnFormatOf), JPEG at the
    // remembered quality, a GIF keeping its comment. A picture that cannot go back as it is goes
    // to SaveAs. True when saved.
    bool Save();
    // The desktop's file dialog in the picture's folder; the format by the name's extension, for
    // JPEG the quality as the save dialog asks it (and remembered); another file of the name is
    // replaced only after asking. The picture then is the new file's: its path and its kind.
    bool SaveAs();
    // Before unsaved changes go: save (as Ctrl+S would), discard or cancel. True when the window
    // may close: nothing to ask, saved, or discarded.
    bool ConfirmClose();

  private:
    bool Write(std::u16string_view target, PictureFormat format, int quality);

    Host& host_;
    Picture& picture_;
    SettingsRecord& settings_;
    DrawState& state_;
    UndoHistory& history_;
    std::u16string newName_;
};

}  // namespace dorimo
