#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/StreamSocket.h"

namespace dorimo {

// The few things the logic needs from a windowing system. Logic classes receive a Host by
// reference and never call a toolkit themselves; the Qt front end implements it with real
// windows, and tests use ScriptedHost.

// SaveDiscardCancel: the desktop's question before unsaved changes go, answered Yes (save),
// No (discard) or Cancel.
enum class MessageButtons { Ok, OkCancel, YesNo, SaveDiscardCancel };
// Program: the program's own icon, as an about box shows it.
enum class MessageIcon { None, Information, Warning, Error, Question, Program };
enum class MessageAnswer { Ok, Cancel, Yes, No };
enum class DialogResult { Ok, Cancel };

constexpr unsigned kMinimumTimerInterval = 10;  // milliseconds

// Base of every dialog's model: its fields, its button handlers and its validation. The host
// shows a view for the concrete model type and returns how the dialog ended.
class DialogModel {
  public:
    virtual ~DialogModel() = default;
};

// Something that owns window timers: a window's logic.
class TimerClient {
  public:
    virtual void OnTimer(int timerId) = 0;

  protected:
    ~TimerClient() = default;
};

// A window's logic that can be asked to close later, as a posted close message would.
class CloseClient {
  public:
    virtual void OnCloseRequest() = 0;

  protected:
    ~CloseClient() = default;
};

class Host {
  public:
    virtual ~Host() = default;

    // A modal message box with the system's fixed texts; caption empty means the program's name.
    virtual MessageAnswer ShowMessage(std::u16string_view text, MessageButtons buttons,
                                      MessageIcon icon = MessageIcon::None,
                                      std::u16string_view caption = {}) = 0;
    virtual DialogResult RunModal(DialogModel& model) = 0;

    // Window timers: a timer fires repeatedly every `milliseconds` until killed; setting an
    // existing id again restarts it. Intervals below kMinimumTimerInterval count as that.
    virtual void SetTimer(TimerClient& client, int timerId, unsigned milliseconds) = 0;
    virtual void KillTimer(TimerClient& client, int timerId) = 0;

    // Delivers OnCloseRequest to `client` once the current handler has returned. Clients kill
    // their timers before they go, and live until their posted closes have arrived.
    virtual void PostClose(CloseClient& client) = 0;
    // Handles pending window messages, as long operations do between steps.
    virtual void PumpMessages() = 0;

    // Runs `task` on the user-interface thread once the current handler has returned. The one
    // call any other thread may make (a folder watcher's way to ask for a refresh); a host
    // without a window thread drops the task.
    virtual void PostFromAnyThread(std::function<void()> task) { static_cast<void>(task); }
    // Milliseconds on a clock that only moves forward, as a tick count does.
    virtual std::uint64_t TickCount() const {
        return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              std::chrono::steady_clock::now().time_since_epoch())
                                              .count());
    }
    // A new stream socket whose notifications go to `client`, or nothing when the host has no
    // network (as creating a socket can fail).
    virtual std::unique_ptr<StreamSocket> CreateSocket(SocketClient& /*client*/) { return nullptr; }
    // A busy cursor from ShowBusy(true) to ShowBusy(false), around work that runs for seconds on
    // this thread without pumping messages, so that no stylus input is taken meanwhile. The
    // default shows nothing.
    virtual void ShowBusy(bool busy) { static_cast<void>(busy); }
};

}  // namespace dorimo
