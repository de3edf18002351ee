#pragma once

#include <memory>
#include <string>

#include "platform/EventLoop.h"
#include "platform/Host.h"

namespace dorimo::cli {

// The host of a program without windows: every message box becomes a line on standard error
// ("dorimo-cli: SUBJECT: CAPTION: TEXT", the subject naming the command and the file it works
// on), questions are answered No, and there are no dialogs. Timers, posted closes and TCP
// sockets run on an EventLoop that the command runs.
class ConsoleHost : public Host {
  public:
    // What the next messages are about: "convert: 'a.jpg'".
    void SetSubject(std::string subject) { subject_ = std::move(subject); }

    MessageAnswer ShowMessage(std::u16string_view text, MessageButtons buttons, MessageIcon icon,
                              std::u16string_view caption) override;
    DialogResult RunModal(DialogModel& model) override;
    void SetTimer(TimerClient& client, int timerId, unsigned milliseconds) override;
    void KillTimer(TimerClient& client, int timerId) override;
    void PostClose(CloseClient& client) override;
    void PumpMessages() override;
    std::unique_ptr<StreamSocket> CreateSocket(SocketClient& client) override;

    EventLoop& loop() { return loop_; }

  private:
    std::string subject_;
    EventLoop loop_;
};

}  // namespace dorimo::cli
