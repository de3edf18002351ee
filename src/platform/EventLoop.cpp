/*
 * Runs timers, posted calls and descriptor watches on one thread around poll(). The public setters
 * only record work in the loop's tables; RunPending and RunUntil have it carried out in rounds by
 * RunRound: ready watches first, then due timers, then posted calls. Callbacks may change those
 * tables while a round is under way, so the round works from copies and looks entries up again
 * before using them.
 */
#include "platform/EventLoop.h"

#include <poll.h>

#include <algorithm>
#include <vector>

#include "platform/NextDueTimer.h"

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
    // The counter is raised before use, so no live watch has generation 0, which RunRound uses for
    // a direction it did not poll.
    watch.readableGeneration = ++watchGeneration_;
    if (!watch.readable && !watch.writable) watches_.erase(fd);
}

void EventLoop::WatchWritable(int fd, std::function<void()> ready) {
    Watch& watch = watches_[fd];
    watch.writable = std::move(ready);
    watch.writableGeneration = ++watchGeneration_;
    if (!watch.readable && !watch.writable) watches_.erase(fd);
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
        // The nearest timer shortens the wait: with the deadline 500 ms off and a timer due in 120
        // ms, it is 120 ms. An overdue timer gives zero, since a negative timeout would make
        // poll() wait without limit.
        for (const auto& [key, timer] : timers_) {
            wait = std::min(wait, std::max(timer.due - now, Clock::duration::zero()));
        }
        if (!posted_.empty()) wait = Clock::duration::zero();
        RunRound(wait);
    }
}

void EventLoop::RunRound(Clock::duration wait) {
    struct Polled {
        std::uint64_t readable;
        std::uint64_t writable;
    };
    std::vector<pollfd> fds;
    std::vector<Polled> generations;
    for (const auto& [fd, watch] : watches_) {
        const short events =
            static_cast<short>((watch.readable ? POLLIN : 0) | (watch.writable ? POLLOUT : 0));
        fds.push_back({fd, events, 0});
        generations.push_back({watch.readable ? watch.readableGeneration : 0,
                               watch.writable ? watch.writableGeneration : 0});
    }
    // Round up, so that a timer a fraction of a millisecond away is not polled for in a spin.
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
    const int ready = poll(fds.data(), fds.size(), static_cast<int>(milliseconds));
    if (ready > 0) {
        for (std::size_t i = 0; i < fds.size(); ++i) {
            const short revents = fds[i].revents;
            if (revents == 0) continue;
            // An error or hang-up is news for both directions: each callback finds it out.
            const bool failed = (revents & (POLLERR | POLLHUP | POLLNVAL)) != 0;
            if ((revents & POLLIN) || failed) RunReady(fds[i].fd, false, generations[i].readable);
            if ((revents & POLLOUT) || failed) RunReady(fds[i].fd, true, generations[i].writable);
        }
    }
    RunDueTimers();
    RunPosted();
}

void EventLoop::RunReady(int fd, bool writable, std::uint64_t generation) {
    if (generation == 0) return;
    // An earlier callback may have ended or replaced this watch: run only what still stands.
    const auto found = watches_.find(fd);
    if (found == watches_.end()) return;
    const Watch& watch = found->second;
    if ((writable ? watch.writableGeneration : watch.readableGeneration) != generation) return;
    // Copied because the callback may unwatch or replace itself, which would destroy the function
    // while it runs.
    const std::function<void()> call = writable ? watch.writable : watch.readable;
    if (call) call();
}

void EventLoop::RunDueTimers() {
    const auto now = Clock::now();
    for (;;) {
        const auto next = NextDueTimer(timers_, now);
        if (next == timers_.end()) return;
        // Rescheduled before the call, since the handler may kill this timer and invalidate
        // `next`. Counting from `now` drops missed ticks: due at 100 ms with interval 50 and run
        // at 230, it is next due at 280.
        next->second.due = now + next->second.interval;
        next->second.order = timerOrder_++;
        const auto [client, timerId] = next->first;
        client->OnTimer(timerId);
    }
}

void EventLoop::RunPosted() {
    std::deque<std::function<void()>> due;
    // Calls posted by these calls land in the emptied queue and wait for the next round, so one
    // that posts itself again cannot hold up this round forever.
    due.swap(posted_);
    for (auto& call : due) call();
}

}  // namespace dorimo
