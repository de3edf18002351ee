#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace dorimo {

// What a folder-watch thread waits on: events that another thread sets, and change
// notifications on a folder. Both are file descriptors on Linux, so one wait covers them all.
using WaitHandle = int;

// An event that stays set until it is reset, as a manual-reset event does.
class WaitEvent {
  public:
    WaitEvent();
    ~WaitEvent();
    WaitEvent(const WaitEvent&) = delete;
    WaitEvent& operator=(const WaitEvent&) = delete;

    bool IsValid() const { return fd_ >= 0; }
    void Set();
    void Reset();
    bool IsSet() const;
    WaitHandle handle() const { return fd_; }

  private:
    int fd_ = -1;
};

// Signalled when a name changes in one folder: a file or folder created, deleted or renamed
// there (not in its subfolders), a file there closed after it was written (not at each write), or
// the folder itself removed or moved. Invalid when the folder cannot be watched, for example when
// it is missing.
class FolderChangeNotification {
  public:
    explicit FolderChangeNotification(std::u16string_view deviceFolder);
    ~FolderChangeNotification();
    FolderChangeNotification(const FolderChangeNotification&) = delete;
    FolderChangeNotification& operator=(const FolderChangeNotification&) = delete;

    bool IsValid() const { return fd_ >= 0; }
    bool IsSignalled() const;
    // Forgets the changes seen so far, so that the next wait ends at the next change.
    void Rearm();
    WaitHandle handle() const { return fd_; }

  private:
    int fd_ = -1;
};

// Waits until one of `handles` is signalled and returns the index of the first signalled one;
// nothing when `timeoutMilliseconds` (negative: no limit) passes first or the wait fails.
// Invalid handles (negative) are passed over.
std::optional<std::size_t> WaitForAny(std::span<const WaitHandle> handles,
                                      int timeoutMilliseconds = -1);

}  // namespace dorimo
