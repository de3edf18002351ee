#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/DialogsByModel.h"
#include "platform/Host.h"
#include "support/ScriptedSocket.h"

namespace dorimo {

// The host that tests drive the logic through. Questions are answered from a queue, dialogs by
// handlers per model type, timers by a manual clock, and posted closes wait for PumpMessages.
// A question with no queued answer, or a queued answer the box does not offer, is a test
// failure (reported through GoogleTest and kept in unexpectedQuestions()).
class ScriptedHost : public Host {
  public:
    struct ShownMessage {
        std::u16string text;
        MessageButtons buttons;
        MessageIcon icon;
        std::u16string caption;
        MessageAnswer answer;
    };
    struct RunDialog {
        std::type_index model;
        DialogResult result;
        bool handled;
    };

    // Answers for the next Yes/No and OK/Cancel boxes, in order. OK boxes take none.
    void QueueAnswer(MessageAnswer answer) { answers_.push_back(answer); }
    std::size_t PendingAnswers() const { return answers_.size(); }

    // Every later dialog of model type `Model` runs `handler`; a dialog without one ends with
    // Cancel.
    template <class Model>
    void OnDialog(std::function<DialogResult(Model&)> handler) {
        handlers_.Set<Model>(std::move(handler));
    }

    const std::vector<ShownMessage>& messages() const { return messages_; }
    const std::vector<RunDialog>& dialogs() const { return dialogs_; }
    int unexpectedQuestions() const { return unexpectedQuestions_; }
    int unhandledDialogs() const { return unhandledDialogs_; }

    // The manual clock: moves time on by `milliseconds`, firing every timer that falls due on
    // the way in time order (a timer due several times fires several times).
    void AdvanceClock(std::uint64_t milliseconds);
    std::uint64_t Now() const { return now_; }
    bool HasTimer(const TimerClient& client, int timerId) const;
    // Delivers the posted closes, in the order they were posted, then the tasks posted from any
    // thread.
    void DeliverPosted();
    std::size_t PendingTasks() const;
    // Waits (at most `limit`, for a peer in another thread or process) until a task is posted.
    bool WaitForPostedTask(std::chrono::milliseconds limit);
    std::size_t PendingCloses() const { return posted_.size(); }
    int pumpCount() const { return pumpCount_; }
    // How often a busy cursor was shown, and whether one is showing now.
    int busyCount() const { return busyCount_; }
    bool busy() const { return busy_; }

    // Sockets: each one the logic creates gets a peer that the test plays, in order of creation.
    // DeliverPosted also delivers the peers' notifications, after the closes.
    const std::vector<std::shared_ptr<ScriptedPeer>>& peers() const { return peers_; }
    void FailSocketCreation(bool fail) { failSocketCreation_ = fail; }
    void PostSocketEvent(std::function<void()> event) { socketEvents_.push_back(std::move(event)); }
    std::size_t PendingSocketEvents() const { return socketEvents_.size(); }

    MessageAnswer ShowMessage(std::u16string_view text, MessageButtons buttons,
                              MessageIcon icon = MessageIcon::None,
                              std::u16string_view caption = {}) override;
    DialogResult RunModal(DialogModel& model) override;
    void SetTimer(TimerClient& client, int timerId, unsigned milliseconds) override;
    void KillTimer(TimerClient& client, int timerId) override;
    void PostClose(CloseClient& client) override;
    void PumpMessages() override;
    void PostFromAnyThread(std::function<void()> task) override;
    std::uint64_t TickCount() const override { return now_; }
    std::unique_ptr<StreamSocket> CreateSocket(SocketClient& client) override;
    void ShowBusy(bool busy) override;

  private:
    struct Timer {
        std::uint64_t interval;
        std::uint64_t due;
        std::uint64_t order;  // ties fire in the order the timers were set
    };
    using TimerKey = std::pair<TimerClient*, int>;

    std::deque<MessageAnswer> answers_;
    std::vector<ShownMessage> messages_;
    DialogsByModel<DialogResult> handlers_;
    std::vector<RunDialog> dialogs_;
    int unexpectedQuestions_ = 0;
    int unhandledDialogs_ = 0;
    std::map<TimerKey, Timer> timers_;
    std::uint64_t now_ = 0;
    std::uint64_t timerOrder_ = 0;
    std::deque<CloseClient*> posted_;
    int pumpCount_ = 0;
    mutable std::mutex tasksLock_;
    std::condition_variable taskPosted_;
    std::deque<std::function<void()>> tasks_;
    std::vector<std::shared_ptr<ScriptedPeer>> peers_;
    bool failSocketCreation_ = false;
    std::deque<std::function<void()>> socketEvents_;
    int busyCount_ = 0;
    bool busy_ = false;
};

}  // namespace dorimo
