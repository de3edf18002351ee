#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dialogs/CandidateScan.h"
#include "platform/Host.h"
#include "platform/Translation.h"
#include "settings/SettingsRecord.h"

namespace dorimo {

// The target-folders dialog "対象フォルダ": the registered picture folders of the record, edited
// in place (there is no cancel), and the candidate folders found by a scan that runs while the
// dialog is open. The front end writes the two list selections into registeredIndex and
// candidate before each button's handler and shows the lists again afterwards.
class TargetFoldersDialog final : public DialogModel {
  public:
    static constexpr ScreenText kTitle = Tr(u"対象フォルダ");
    static constexpr ScreenText kListLabel = Tr(u"参照先フォルダリスト");
    static constexpr ScreenText kFull = Tr(u"対象フォルダは30まで登録出来ます");

    // Starts the scan of `places` at once.
    TargetFoldersDialog(Host& host, SettingsRecord& settings,
                        ScanPlaces places = ScanPlaces::Current());

    // The registered folders in stored order.
    std::vector<std::u16string> Registered() const;
    // The candidates: empty until the scan is done.
    const std::vector<std::u16string>& Candidates() const { return candidates_; }
    bool Scanning() const { return scan_ != nullptr; }
    // Takes the scan's result when it is there; true when the candidates just arrived.
    bool PollScan();
    // Waits for the scan and takes its result.
    void WaitForScan();

    // "↑" between the lists: registers the candidate; the 31st is refused with kFull. A folder
    // may be registered twice.
    void Register();
    // "↓" between the lists: removes the selected folder and selects the one now in its place
    // (or the new last one).
    void Remove();
    // "↑" and "↓" beside the registered list: move the selected folder one place.
    void MoveEarlier();
    void MoveLater();

    int registeredIndex = -1;
    std::u16string candidate;

  private:
    int Count() const;

    Host& host_;
    SettingsRecord& settings_;
    std::unique_ptr<CandidateScanJob> scan_;
    std::vector<std::u16string> candidates_;
};

}  // namespace dorimo
