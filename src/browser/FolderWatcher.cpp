#include "browser/FolderWatcher.h"

#include <array>
#include <memory>

namespace dorimo {

bool FolderWatcher::Start(std::u16string_view folder, std::function<void()> changed) {
    Stop();
    if (!stopEvent_.IsValid() || !rearmEvent_.IsValid()) return false;
    stopEvent_.Reset();
    rearmEvent_.Reset();
    {
        const std::lock_guard lock(pathLock_);
        watchPath_ = folder;
    }
    changed_ = std::move(changed);
    // Armed before Start returns, so that a change made right after it is seen.
    auto notification = std::make_unique<FolderChangeNotification>(folder);
    thread_ =
        std::thread([this, first = std::move(notification)]() mutable { Run(std::move(first)); });
    return true;
}

void FolderWatcher::Rearm(std::u16string_view folder) {
    {
        const std::lock_guard lock(pathLock_);
        watchPath_ = folder;
    }
    rearmEvent_.Set();
}

void FolderWatcher::Stop() {
    if (!thread_.joinable()) return;
    stopEvent_.Set();
    thread_.join();
}

std::u16string FolderWatcher::WatchPath() const {
    const std::lock_guard lock(pathLock_);
    return watchPath_;
}

void FolderWatcher::Run(std::unique_ptr<FolderChangeNotification> notification) {
    // One notification per folder, kept across changes: a change that comes while the last one
    // is being reported is still seen.
    for (;;) {
        // A missing folder gives no notification: then only the two events are waited on.
        const std::array<WaitHandle, 3> handles = {stopEvent_.handle(), rearmEvent_.handle(),
                                                   notification->handle()};
        const auto signalled = WaitForAny(handles);
        if (!signalled || *signalled == 0) break;
        if (*signalled == 1) {
            // Cleared before the path is read, so a re-arm in between is not lost.
            rearmEvent_.Reset();
            notification = std::make_unique<FolderChangeNotification>(WatchPath());
            continue;
        }
        // Forgotten before reporting: what changes after this is reported again.
        notification->Rearm();
        changed_();
    }
}

}  // namespace dorimo
