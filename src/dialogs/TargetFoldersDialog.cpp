/*
 * Edits the registered folders directly in the caller's settings record while a scan gathers
 * candidates. The used entries stand packed at the front of the array and folderCount is their
 * number, so each change has to keep both in step. The scan job lives until its result is taken; a
 * null scan_ therefore means that the candidates are in.
 */
#include "dialogs/TargetFoldersDialog.h"

#include <algorithm>
#include <utility>

namespace dorimo {

TargetFoldersDialog::TargetFoldersDialog(Host& host, SettingsRecord& settings, ScanPlaces places)
    : host_(host),
      settings_(settings),
      scan_(std::make_unique<CandidateScanJob>(std::move(places))) {
    // A count from a damaged file must not make the list read past its entries.
    settings_.folderCount = Count();
}

int TargetFoldersDialog::Count() const {
    return std::clamp(settings_.folderCount, 0, kMaxFolders);
}

std::vector<std::u16string> TargetFoldersDialog::Registered() const {
    std::vector<std::u16string> lines;
    for (const PathField& folder : settings_.UsedFolders()) lines.emplace_back(folder.View());
    return lines;
}

bool TargetFoldersDialog::PollScan() {
    // A null job means the result was taken earlier, so true is returned at most once.
    if (scan_ == nullptr || !scan_->Ready()) return false;
    WaitForScan();
    return true;
}

void TargetFoldersDialog::WaitForScan() {
    if (scan_ == nullptr) return;
    candidates_ = scan_->Take();
    scan_.reset();
}

void TargetFoldersDialog::Register() {
    if (candidate.empty()) return;
    if (Count() >= kMaxFolders) {
        host_.ShowMessage(kFull, MessageButtons::Ok);
        return;
    }
    // Count() is also the index of the first free entry, so it may rise only after the write.
    settings_.folders[static_cast<std::size_t>(Count())].Assign(candidate);
    ++settings_.folderCount;
}

void TargetFoldersDialog::Remove() {
    if (registeredIndex < 0 || registeredIndex >= Count()) return;
    const auto first = settings_.folders.begin();
    // With 5 folders and index 1, entries 2 to 4 move to 1 to 3; entry 4 is then cleared.
    std::move(first + registeredIndex + 1, first + Count(), first + registeredIndex);
    --settings_.folderCount;
    settings_.folders[static_cast<std::size_t>(Count())].Clear();
    // Removing the only folder gives -1, no selection.
    registeredIndex = std::min(registeredIndex, Count() - 1);
}

void TargetFoldersDialog::MoveEarlier() {
    if (registeredIndex < 1 || registeredIndex >= Count()) return;
    std::swap(settings_.folders[static_cast<std::size_t>(registeredIndex - 1)],
              settings_.folders[static_cast<std::size_t>(registeredIndex)]);
    --registeredIndex;
}

void TargetFoldersDialog::MoveLater() {
    if (registeredIndex < 0 || registeredIndex + 1 >= Count()) return;
    std::swap(settings_.folders[static_cast<std::size_t>(registeredIndex)],
              settings_.folders[static_cast<std::size_t>(registeredIndex + 1)]);
    ++registeredIndex;
}

}  // namespace dorimo
