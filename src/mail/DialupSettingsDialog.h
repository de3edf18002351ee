#pragma once

#include <string>
#include <vector>

#include "mail/Dialup.h"
#include "platform/Host.h"
#include "platform/Translation.h"

namespace dorimo {

// The choice of the connection to dial (title "Dialup Config"): the first 20 dial-up entries
// less the system's own, the saved one selected, and "既存の接続状態をチェックしない".
class DialupSettingsDialog final : public DialogModel {
  public:
    static constexpr std::u16string_view kTitle = u"Dialup Config";
    static constexpr ScreenText kListLabel = Tr(u"接続先");
    static constexpr ScreenText kNoCheckLabel = Tr(u"既存の接続状態をチェックしない");
    static constexpr std::size_t kMaxEntries = 20;

    // Lists the entries and selects `savedEntry`: the item equal to it, else the first that
    // begins with it in any case (for an empty name, the first item).
    DialupSettingsDialog(Dialup& dialup, const std::u16string& savedEntry, bool noConnectionCheck);

    const std::vector<std::u16string>& entries() const { return entries_; }
    int selected = -1;  // index into entries(), -1 for none
    bool noConnectionCheck = false;

    // What OK returns: the selected entry, empty when none is selected.
    std::u16string SelectedEntry() const;

  private:
    std::vector<std::u16string> entries_;
};

}  // namespace dorimo
