/*
 * Turns an eventfd and an inotify descriptor into signals that one poll call can wait on together.
 * A signal is unread data in the descriptor: Set writes some, the kernel queues folder changes,
 * and the descriptor stays signalled until Reset or Rearm reads it empty. Waiting consumes
 * nothing, so WaitForAny reports the same handle again at once until it is cleared.
 */
#include "platform/FolderWatch.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <vector>

#include "platform/DevicePaths.h"

namespace dorimo {
namespace {

bool IsReadable(int fd) {
    if (fd < 0) return false;
    pollfd entry{fd, POLLIN, 0};
    return poll(&entry, 1, 0) == 1 && (entry.revents & POLLIN) != 0;
}

// Reads whatever is queued on a non-blocking descriptor.
void Drain(int fd) {
    alignas(inotify_event) char buffer[4096];
    // Needs a non-blocking descriptor: the loop ends when read fails with EAGAIN on an empty
    // queue. The data is thrown away, so a watcher learns that something changed but not what.
    while (fd >= 0) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0) continue;
        if (got < 0 && errno == EINTR) continue;
        break;
    }
}

}  // namespace

WaitEvent::WaitEvent() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

WaitEvent::~WaitEvent() {
    if (fd_ >= 0) close(fd_);
}

void WaitEvent::Set() {
    const std::uint64_t one = 1;
    // Several calls before a reset add up in the counter, and one read clears them all.
    if (fd_ >= 0) {
        while (write(fd_, &one, sizeof one) < 0 && errno == EINTR) {
        }
    }
}

void WaitEvent::Reset() {
    Drain(fd_);
}

bool WaitEvent::IsSet() const {
    return IsReadable(fd_);
}

FolderChangeNotification::FolderChangeNotification(std::u16string_view deviceFolder)
    : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    // Names, and files closed after writing: a copy under way ends with its real size and time.
    constexpr std::uint32_t kChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                       IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
    if (fd_ >= 0 &&
        inotify_add_watch(fd_, devicepaths::ToHost(deviceFolder).c_str(), kChanges) < 0) {
        close(fd_);
        fd_ = -1;
    }
}

FolderChangeNotification::~FolderChangeNotification() {
    if (fd_ >= 0) close(fd_);
}

bool FolderChangeNotification::IsSignalled() const {
    return IsReadable(fd_);
}

void FolderChangeNotification::Rearm() {
    Drain(fd_);
}

std::optional<std::size_t> WaitForAny(std::span<const WaitHandle> handles,
                                      int timeoutMilliseconds) {
    std::vector<pollfd> entries;
    entries.reserve(handles.size());
    for (WaitHandle handle : handles) entries.push_back({handle, POLLIN, 0});  // poll skips < 0
    for (;;) {
        const int ready = poll(entries.data(), entries.size(), timeoutMilliseconds);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return std::nullopt;
        // The lowest index wins when several are ready, so the order of the handles is their
        // priority.
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].revents != 0) return i;
        }
        return std::nullopt;
    }
}

}  // namespace dorimo
