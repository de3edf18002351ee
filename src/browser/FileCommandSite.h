#pragma once

#include <string>
#include <string_view>

#include "picture/Picture.h"
#include "platform/Host.h"
#include "settings/SettingsRecord.h"

namespace dorimo {

// What the file commands behind the icon bar work on: the file selected in the shown folder,
// the preview picture, the password in use, the settings record, and the list's fill, select
// and show with which a command ends. The browser is the one site; tests may stand in for it.
class FileCommandSite {
  public:
    virtual Host& host() = 0;
    // F: the shown folder, ending in "\"; empty when no registered folder is shown.
    virtual std::u16string CurrentFolder() const = 0;
    // Takes the list's selection into selectedName (empty when nothing is selected).
    virtual std::u16string_view GetSelectedName() = 0;
    virtual std::u16string_view selectedName() const = 0;
    virtual void SetSelectedName(std::u16string_view name) = 0;
    virtual Picture& previewPicture() = 0;
    virtual std::u16string_view activePassword() const = 0;
    virtual SettingsRecord& settings() = 0;
    // Refills the list (nothing selected, the preview empty).
    virtual void FillFileList() = 0;
    // Selects the row named selectedName, without previewing it.
    virtual void SelectByName() = 0;
    // Previews the list's selection.
    virtual void ShowSelection() = 0;

  protected:
    ~FileCommandSite() = default;
};

}  // namespace dorimo
