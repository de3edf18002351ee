/*
 * Plays the program's host without a screen, a real clock or a network. Calls from the logic are
 * answered from what the test set up and recorded for it to look at later. Nothing posted runs by
 * itself: closes, tasks and socket events wait in separate queues until DeliverPosted, which
 * PumpMessages calls, and timers fire only within AdvanceClock. Only the task queue is guarded by
 * a lock, since tasks may come from other threads; the rest belongs to the test's own thread.
 */
#include "support/ScriptedHost.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/NextDueTimer.h"
#include "platform/Utf8.h"

namespace dorimo {
namespace {

bool Offers(MessageButtons buttons, MessageAnswer answer) {
    switch (buttons) {
        case MessageButtons::Ok:
            return answer == MessageAnswer::Ok;
        case MessageButtons::OkCancel:
            return answer == MessageAnswer::Ok || answer == MessageAnswer::Cancel;
        case MessageButtons::YesNo:
            return answer == MessageAnswer::Yes || answer == MessageAnswer::No;
        case MessageButtons::SaveDiscardCancel:
            return answer != MessageAnswer::Ok;
    }
    return false;
}

// What a question without a script gets: the answer that changes nothing.
MessageAnswer Declining(MessageButtons buttons) {
    return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Cancel;
}

}  // namespace

MessageAnswer ScriptedHost::ShowMessage(std::u16string_view text, MessageButtons buttons,
                                        MessageIcon icon, std::u16string_view caption) {
    MessageAnswer answer = MessageAnswer::Ok;
    if (buttons != MessageButtons::Ok) {
        // An answer that does not fit the box stays at the front of the queue and is tried again
        // on the next question.
        if (answers_.empty() || !Offers(buttons, answers_.front())) {
            ++unexpectedQuestions_;
            ADD_FAILURE() << "unscripted question: " << ToUtf8(text);
            answer = Declining(buttons);
        } else {
            answer = answers_.front();
            answers_.pop_front();
        }
    }
    messages_.push_back({std::u16string(text), buttons, icon, std::u16string(caption), answer});
    return answer;
}

DialogResult ScriptedHost::RunModal(DialogModel& model) {
    const std::type_index type(typeid(model));
    const auto* handler = handlers_.Find(model);
    if (handler == nullptr) {
        ++unhandledDialogs_;
        dialogs_.push_back({type, DialogResult::Cancel, false});
        return DialogResult::Cancel;
    }
    // The handler may set up further handlers; keep our own copy while it runs.
    const auto run = *handler;
    const DialogResult result = run(model);
    // Recorded once the handler is done, so a dialog opened from within it stands before the outer
    // one in dialogs().
    dialogs_.push_back({type, result, true});
    return result;
}

void ScriptedHost::SetTimer(TimerClient& client, int timerId, unsigned milliseconds) {
    // A timer with interval 0 would stay due at the same moment and hold AdvanceClock in its loop,
    // hence the lower bound.
    const std::uint64_t interval = std::max(milliseconds, kMinimumTimerInterval);
    // Setting a running timer again replaces it: its time starts over from now, and it goes behind
    // others due at the same moment.
    timers_.insert_or_assign(TimerKey{&client, timerId},
                             Timer{interval, now_ + interval, timerOrder_++});
}

void ScriptedHost::KillTimer(TimerClient& client, int timerId) {
    timers_.erase(TimerKey{&client, timerId});
}

bool ScriptedHost::HasTimer(const TimerClient& client, int timerId) const {
    return timers_.contains(TimerKey{const_cast<TimerClient*>(&client), timerId});
}

// With a timer of interval 100 set at time 0, advancing by 250 fires it at 100 and 200, leaves it
// due at 300 and ends with the clock at 250. During each OnTimer the clock shows the time at which
// that timer was due.
void ScriptedHost::AdvanceClock(std::uint64_t milliseconds) {
    const std::uint64_t until = now_ + milliseconds;
    for (;;) {
        const auto next = NextDueTimer(timers_, until);
        if (next == timers_.end()) break;
        now_ = next->second.due;
        // Moved on before the callback, and the key copied below, because OnTimer may kill or
        // reset this timer and leave the iterator invalid.
        next->second.due += next->second.interval;
        next->second.order = timerOrder_++;
        const auto [client, timerId] = next->first;
        client->OnTimer(timerId);
    }
    now_ = until;
}

void ScriptedHost::PostClose(CloseClient& client) {
    posted_.push_back(&client);
}

void ScriptedHost::DeliverPosted() {
    // Closes posted while delivering wait for the next round, as posted messages would.
    std::deque<CloseClient*> due;
    due.swap(posted_);
    for (CloseClient* client : due) client->OnCloseRequest();
    std::deque<std::function<void()>> tasks;
    {
        const std::lock_guard lock(tasksLock_);
        // Taken out under the lock but run after it is released, so a task may itself call
        // PostFromAnyThread without a deadlock.
        tasks.swap(tasks_);
    }
    for (const auto& task : tasks) task();
    std::deque<std::function<void()>> events;
    // Swapped only now, so events posted by the closes and tasks above still run in this round,
    // while those posted by an event wait for the next.
    events.swap(socketEvents_);
    for (auto& event : events) event();
}

void ScriptedHost::PostFromAnyThread(std::function<void()> task) {
    {
        const std::lock_guard lock(tasksLock_);
        tasks_.push_back(std::move(task));
    }
    taskPosted_.notify_all();
}

std::size_t ScriptedHost::PendingTasks() const {
    const std::lock_guard lock(tasksLock_);
    return tasks_.size();
}

bool ScriptedHost::WaitForPostedTask(std::chrono::milliseconds limit) {
    std::unique_lock lock(tasksLock_);
    // The condition is checked before waiting, so a task posted earlier counts too. The task stays
    // queued until DeliverPosted.
    return taskPosted_.wait_for(lock, limit, [this] { return !tasks_.empty(); });
}

std::unique_ptr<StreamSocket> ScriptedHost::CreateSocket(SocketClient& client) {
    if (failSocketCreation_) return nullptr;
    auto peer = std::make_shared<ScriptedPeer>(*this);
    peer->client_ = &client;
    // The host's share keeps the peer alive after the logic drops its socket; queued socket events
    // hold a bare pointer to the peer.
    peers_.push_back(peer);
    return std::make_unique<ScriptedSocket>(peer);
}

void ScriptedHost::PumpMessages() {
    ++pumpCount_;
    DeliverPosted();
}

void ScriptedHost::ShowBusy(bool busy) {
    // Counts only the change from idle to busy, so showing busy twice in a row adds one.
    if (busy && !busy_) ++busyCount_;
    busy_ = busy;
}

}  // namespace dorimo
