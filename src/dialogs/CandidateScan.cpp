/*
 * Lists folders of the storage root and of the storage cards as handheld paths, directly or on a
 * thread of its own. The walk goes depth first and puts a folder ahead of those inside it, so a
 * cut at the candidate limit keeps what came first. One result list serves the root and all cards,
 * and the limit counts for them together. A stop flag shared with the job is tested between
 * folders, and a stopped scan returns what it has found so far.
 */
#include "dialogs/CandidateScan.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "platform/DevicePaths.h"
#include "platform/Utf8.h"

namespace dorimo {
namespace {

class FolderWalk {
  public:
    FolderWalk(const ScanPlaces& places, const std::atomic<bool>* stop)
        : places_(places), stop_(stop) {}

    // Adds the folders below the host folder `host`, whose handheld form is `device` (without
    // its closing "\", empty for the root).
    void Below(const std::filesystem::path& host, const std::u16string& device, int depth) {
        if (depth >= places_.maxDepth || Full()) return;
        struct stat own {};
        if (lstat(host.c_str(), &own) != 0) return;
        DIR* folder = opendir(host.c_str());
        if (folder == nullptr) return;
        std::vector<std::string> names;
        while (const dirent* entry = readdir(folder)) names.emplace_back(entry->d_name);
        // Closed before descending, so the walk holds one open folder at a time, however deep it
        // goes.
        closedir(folder);
        // The handheld's file system hands out entries in a stable order; sorting gives the same.
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            if (Full()) return;
            if (!Eligible(host, name, own.st_dev)) continue;
            const std::u16string wide = FromUtf8(name);
            // Bytes that are not valid UTF-8 do not survive the way to UTF-16 and back.
            if (ToUtf8(wide) != name) continue;  // its wide form would name another folder
            const std::u16string child = device + u"\\" + wide;
            // A folder B in A yields "\A\" and then "\A\B\".
            found.push_back(child + u"\\");
            Below(host / name, child, depth + 1);
        }
    }

    bool Full() const {
        return found.size() >= places_.maxCandidates ||
               (stop_ != nullptr && stop_->load(std::memory_order_relaxed));
    }

    std::vector<std::u16string> found;

  private:
    static bool Eligible(const std::filesystem::path& parent, const std::string& name,
                         dev_t parentDevice) {
        // The leading dot also excludes "." and "..", which would lead the walk back to itself or
        // upwards.
        if (name.empty() || name[0] == '.' || name == "PIM") return false;
        const std::filesystem::path path = parent / name;
        struct stat info {};
        // lstat does not follow a link, so a linked folder is no folder here.
        if (lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;  // links too
        if (info.st_dev != parentDevice) return false;  // a mount point
        return access(path.c_str(), W_OK | X_OK) == 0;
    }

    // Held by reference: the places must outlive the walk.
    const ScanPlaces& places_;
    const std::atomic<bool>* stop_;
};

}  // namespace

ScanPlaces ScanPlaces::Current() {
    ScanPlaces places;
    places.root = devicepaths::StorageRoot();
    places.cards = ListStorageCards();
    return places;
}

std::vector<std::u16string> ScanCandidateFolders(const ScanPlaces& places,
                                                 const std::atomic<bool>* stop) {
    FolderWalk walk(places, stop);
    walk.Below(places.root, u"", 0);
    for (const StorageCard& card : places.cards) {
        // A one-letter card name is how the handheld's enumeration reports no card.
        if (card.name.size() <= 1 || walk.Full()) continue;
        walk.found.push_back(card.DevicePath());
        walk.Below(card.hostPath, u"\\" + card.name, 0);
    }
    // A member is not moved implicitly on return; without std::move the list would be copied.
    return std::move(walk.found);
}

CandidateScanJob::CandidateScanJob(ScanPlaces places)
    : stop_(std::make_shared<std::atomic<bool>>(false)) {
    // The task owns its places and a share of the flag, so it does not refer to the job object.
    result_ = std::async(std::launch::async, [places = std::move(places), stop = stop_] {
        return ScanCandidateFolders(places, stop.get());
    });
}

CandidateScanJob::~CandidateScanJob() {
    // Set before waiting, so destruction need not sit through the whole scan.
    stop_->store(true);
    if (result_.valid()) result_.wait();
}

bool CandidateScanJob::Ready() const {
    return result_.valid() &&
           result_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// Blocks until the scan ends. get() empties the future, so a second call gives an empty list and
// Ready turns false.
std::vector<std::u16string> CandidateScanJob::Take() {
    return result_.valid() ? result_.get() : std::vector<std::u16string>();
}

}  // namespace dorimo
