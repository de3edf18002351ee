#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/StorageCards.h"

namespace dorimo {

// Where the target-folders dialog looks for picture folders: the storage root "\" and each card.
struct ScanPlaces {
    std::filesystem::path root;
    std::vector<StorageCard> cards;
    int maxDepth = 12;                 // folders below this many levels are not looked into
    std::size_t maxCandidates = 2000;  // the list stops growing here

    // The storage root and the cards mounted now.
    static ScanPlaces Current();
};

// The folders a picture can be kept in, in handheld form ("\My Documents\Pictures\"): those
// below the root, then for each card its root "\Card\" and those below it, each folder before its
// subfolders. A folder is passed over with everything below it when it is hidden (its name starts
// with "."), is named "PIM", cannot be written to, or is another file system's mount point;
// symbolic links are never followed, nor names that are not UTF-8. `stop`, when set, ends the
// walk early with what was found so far.
std::vector<std::u16string> ScanCandidateFolders(const ScanPlaces& places,
                                                 const std::atomic<bool>* stop = nullptr);

// The scan on a thread of its own, so that a window stays responsive while a large card is
// walked. The result is taken once, when Ready(); destroying the job stops the walk and waits.
class CandidateScanJob {
  public:
    explicit CandidateScanJob(ScanPlaces places);
    ~CandidateScanJob();
    CandidateScanJob(const CandidateScanJob&) = delete;
    CandidateScanJob& operator=(const CandidateScanJob&) = delete;

    bool Ready() const;
    // Waits for the walk to end and gives its folders; only once.
    std::vector<std::u16string> Take();

  private:
    std::shared_ptr<std::atomic<bool>> stop_;
    std::future<std::vector<std::u16string>> result_;
};

}  // namespace dorimo
