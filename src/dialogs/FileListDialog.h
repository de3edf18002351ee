#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Host.h"
#include "platform/Translation.h"

namespace dorimo {

// A list of the files of one folder of the program's own folder that match a pattern, in the
// order the file system gives them; OK makes the chosen name a full path. The palette and pen
// lists are this dialog with their folder and pattern.
class FileListDialog : public DialogModel {
  public:
    // The names the list shows: files only, no folders.
    const std::vector<std::u16string>& names() const { return names_; }
    const std::u16string& folder() const { return folder_; }

    // OK: resultPath is the folder and chosenName, or empty when nothing was chosen.
    void Ok();

    std::u16string chosenName;
    std::u16string resultPath;

  protected:
    // `subfolder` of the program's own folder, e.g. u"pen"; `pattern` e.g. u"*.pen".
    FileListDialog(std::u16string_view subfolder, std::u16string_view pattern);

  private:
    std::u16string folder_;  // handheld form, ending in "\"
    std::vector<std::u16string> names_;
};

// "Load Palette": the palette images of the colour tab.
class PaletteListDialog final : public FileListDialog {
  public:
    static constexpr ScreenText kTitle = Tr(u"Load Palette");
    PaletteListDialog() : FileListDialog(u"palette", u"*.bmp") {}
};

// "Load Pen": the pen files of the pen and eraser panels.
class PenListDialog final : public FileListDialog {
  public:
    static constexpr ScreenText kTitle = Tr(u"Load Pen");
    PenListDialog() : FileListDialog(u"pen", u"*.pen") {}
};

}  // namespace dorimo
