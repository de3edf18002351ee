/*
 * Copies the usable connection names into the dialog's own list and preselects one in two passes,
 * the second running only if the first found nothing.
 */
#include "mail/DialupSettingsDialog.h"

#include "platform/NameMatch.h"

namespace dorimo {

DialupSettingsDialog::DialupSettingsDialog(Dialup& dialup, const std::u16string& savedEntry,
                                           bool noConnectionCheck)
    : noConnectionCheck(noConnectionCheck) {
    const auto listed = dialup.Entries();
    if (listed) {
        // Room for 20, as the phone book is read; the system's own are then left out.
        for (std::size_t i = 0; i < listed->size() && i < kMaxEntries; ++i) {
            if (!IsSystemConnectionName((*listed)[i])) entries_.push_back((*listed)[i]);
        }
    }
    // The exact match gets a pass of its own so that an earlier, longer name cannot win: for
    // "Office" in the list "Office2", "Office", index 1 is selected.
    for (std::size_t i = 0; i < entries_.size() && selected < 0; ++i) {
        if (entries_[i] == savedEntry) selected = static_cast<int>(i);
    }
    for (std::size_t i = 0; i < entries_.size() && selected < 0; ++i) {
        if (entries_[i].size() >= savedEntry.size() &&
            EqualsIgnoringCase(std::u16string_view(entries_[i]).substr(0, savedEntry.size()),
                               savedEntry)) {
            selected = static_cast<int>(i);
        }
    }
}

std::u16string DialupSettingsDialog::SelectedEntry() const {
    // selected is a public field that can be changed from outside, so its range is checked here
    // again.
    return selected >= 0 && selected < static_cast<int>(entries_.size()) ? entries_[selected]
                                                                         : std::u16string();
}

}  // namespace dorimo
