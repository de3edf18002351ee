#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/FolderWatch.h"

namespace dorimo {

// The folder-watch thread: waits on a change notification for one folder (not its subfolders)
// and on its stop and re-arm events, and calls `changed` from its own thread whenever a name in
// the folder appears, disappears or changes, or a file written there is closed. The watched
// folder is guarded, so a re-arm never
// hands the thread a half-written path. Stop joins the thread: after it returns `changed` is
// never called again.
class FolderWatcher {
  public:
    FolderWatcher() = default;
    ~FolderWatcher() { Stop(); }
    FolderWatcher(const FolderWatcher&) = delete;
    FolderWatcher& operator=(const FolderWatcher&) = delete;

    // Starts watching `folder`; false when the events cannot be made (no thread then).
    bool Start(std::u16string_view folder, std::function<void()> changed);
    // Watches `folder` from now on.
    void Rearm(std::u16string_view folder);
    void Stop();
    bool running() const { return thread_.joinable(); }

  private:
    void Run(std::unique_ptr<FolderChangeNotification> notification);
    std::u16string WatchPath() const;

    WaitEvent stopEvent_;
    WaitEvent rearmEvent_;
    mutable std::mutex pathLock_;
    std::u16string watchPath_;
    std::function<void()> changed_;
    std::thread thread_;
};

}  // namespace dorimo
