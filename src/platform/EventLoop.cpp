/*
 * Drives timers, descriptor watches and posted calls from one thread. RunUntil tests its condition
 * between rounds, works out how long nothing is due and hands that wait to RunRound; RunPending
 * runs a single round without waiting. A round polls the watched descriptors, runs their
 * callbacks, then the due timers, then the posted calls. Callbacks may change timers and watches
 * in the middle of a round, so each step copies what it needs or looks it up again before calling
 * out.
 */
#include "platform/EventLoop.h"

#include <poll.h>

#include <algorithm>
#include <vector>

namespace dorimo {

void EventLoop::SetTimer(TimerClient& client, int timerId, unsigned milliseconds) {
    const auto interval = std::chrono::milliseconds(std::max(milliseconds, kMinimumTimerInterval));
    timers_.insert_or_assign(TimerKey{&client, timerId},
                             Timer{interval, Clock::now() + interval, timerOrder_++});
}

void EventLoop::KillTimer(TimerClient& client, int timerId) {
    timers_.erase(TimerKey{&client, timerId});
}

void EventLoop::Post(std::function<void()> call) {
    posted_.push_back(std::move(call));
}

void EventLoop::WatchReadable(int fd, std::function<void()> ready) {
    Watch& watch = watches_[fd];
    watch.readable = std::move(ready);
    watch.generation = ++watchGeneration_;
}

void EventLoop::WatchWritable(int fd, std::function<void()> ready) {
    Watch& watch = watches_[fd];
    watch.writable = std::move(ready);
    watch.generation = ++watchGeneration_;
}

void EventLoop::Unwatch(int fd) {
    watches_.erase(fd);
}

void EventLoop::RunPending() {
    RunRound(Clock::duration::zero());
}

bool EventLoop::RunUntil(const std::function<bool()>& done, Clock::time_point deadline) {
    for (;;) {
        if (done()) return true;
        const auto now = Clock::now();
        if (now >= deadline) return false;
        auto wait = deadline - now;
        for (const auto& [key, timer] : timers_) {
            // An overdue timer gives a negative difference, which is raised to zero because poll()
            // takes a negative timeout as "wait forever".
            wait = std::min(wait, std::max(timer.due - now, Clock::duration::zero()));
        }
        // Without this, a call posted by another posted call would sit until the next timer or
        // descriptor event.
        if (!posted_.empty()) wait = Clock::duration::zero();
        RunRound(wait);
    }
}

void EventLoop::RunRound(Clock::duration wait) {
    std::vector<pollfd> fds;
    std::vector<std::uint64_t> generations;
    for (const auto& [fd, watch] : watches_) {
        const short events =
            static_cast<short>((watch.readable ? POLLIN : 0) | (watch.writable ? POLLOUT : 0));
        // poll() reports hangups even when no events are asked for, so an entry without callbacks
        // would only wake the loop for nothing.
        if (events == 0) continue;
        fds.push_back({fd, events, 0});
        generations.push_back(watch.generation);
    }
    // Round up, so that a timer a fraction of a millisecond away is not polled for in a spin.
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
    const int ready = poll(fds.data(), fds.size(), static_cast<int>(milliseconds));
    if (ready > 0) {
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].revents == 0) continue;
            // A callback may have ended or replaced this watch: run only what still stands.
            auto found = watches_.find(fds[i].fd);
            if (found == watches_.end() || found->second.generation != generations[i]) continue;
            const bool failed = (fds[i].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0;
            // One callback runs per descriptor and round, from a copy, since it may call Unwatch
            // and destroy the stored function while running.
            std::function<void()> call;
            if ((fds[i].revents & POLLOUT) || (failed && found->second.writable)) {
                call = found->second.writable;
            } else if ((fds[i].revents & POLLIN) || failed) {
                call = found->second.readable;
            }
            if (call) call();
        }
    }
    RunDueTimers();
    RunPosted();
}

void EventLoop::RunDueTimers() {
    const auto now = Clock::now();
    for (;;) {
        // Handlers set and kill timers, so the next one is looked up afresh each time.
        auto next = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it) {
            if (it->second.due > now) continue;
            if (next == timers_.end() || it->second.due < next->second.due ||
                (it->second.due == next->second.due && it->second.order < next->second.order)) {
                next = it;
            }
        }
        if (next == timers_.end()) return;
        // Rearmed before the call, so that a KillTimer or SetTimer made by the handler has the
        // last word. Counting from now drops missed ticks: a 100 ms timer due at 100 but reached
        // at 350 fires once and is next due at 450.
        next->second.due = now + next->second.interval;
        next->second.order = timerOrder_++;
        const auto [client, timerId] = next->first;
        client->OnTimer(timerId);
    }
}

void EventLoop::RunPosted() {
    // Swapping first leaves calls posted by these calls for the next round, so a call that posts
    // itself again cannot hold up timers and descriptors.
    std::deque<std::function<void()>> due;
    due.swap(posted_);
    for (auto& call : due) call();
}

}  // namespace dorimo
