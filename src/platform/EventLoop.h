#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <utility>

#include "platform/Host.h"
#include "platform/StreamSocket.h"

namespace dorimo {

// The message loop of a program without windows: window timers on the steady clock, posted
// calls, and descriptor watches through poll(). Everything runs on the thread that runs it.
class EventLoop final : public DescriptorEvents {
  public:
    using Clock = std::chrono::steady_clock;

    // As Host::SetTimer and KillTimer: repeating, restarted by setting the id again.
    void SetTimer(TimerClient& client, int timerId, unsigned milliseconds);
    void KillTimer(TimerClient& client, int timerId);
    // Runs `call` once the current handler has returned.
    void Post(std::function<void()> call);

    void WatchReadable(int fd, std::function<void()> ready) override;
    void WatchWritable(int fd, std::function<void()> ready) override;
    void Unwatch(int fd) override;

    // Handles what is due now, without waiting.
    void RunPending();
    // Waits for and handles events until `done` holds (true) or `deadline` passes (false).
    bool RunUntil(const std::function<bool()>& done, Clock::time_point deadline);

  private:
    struct Timer {
        Clock::duration interval;
        Clock::time_point due;
        std::uint64_t order;
    };
    // Each direction's generation tells a callback still standing from one replaced meanwhile.
    struct Watch {
        std::function<void()> readable;
        std::function<void()> writable;
        std::uint64_t readableGeneration = 0;
        std::uint64_t writableGeneration = 0;
    };
    using TimerKey = std::pair<TimerClient*, int>;

    // One round: waits at most `wait` for a descriptor, then runs ready watches, due timers
    // and posted calls.
    void RunRound(Clock::duration wait);
    // Runs one direction's callback of a ready descriptor if it is the one that was polled for.
    void RunReady(int fd, bool writable, std::uint64_t generation);
    void RunDueTimers();
    void RunPosted();

    std::map<TimerKey, Timer> timers_;
    std::uint64_t timerOrder_ = 0;
    std::map<int, Watch> watches_;
    std::uint64_t watchGeneration_ = 0;
    std::deque<std::function<void()>> posted_;
};

}  // namespace dorimo
