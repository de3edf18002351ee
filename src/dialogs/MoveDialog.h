#pragma once

#include <string>
#include <vector>

#include "platform/Host.h"
#include "platform/Translation.h"
#include "settings/SettingsRecord.h"

namespace dorimo {

// The move dialog "フォルダ移動": one of the registered folders, all of them offered (more than
// the browser's folder box shows), the first chosen when it opens.
class MoveDialog final : public DialogModel {
  public:
    static constexpr ScreenText kTitle = Tr(u"フォルダ移動");

    explicit MoveDialog(const SettingsRecord& settings);

    const std::vector<std::u16string>& folders() const { return folders_; }

    int folderChoice = -1;  // the chosen entry; 0 once opened with any folder

  private:
    std::vector<std::u16string> folders_;
};

}  // namespace dorimo
