#include "cli/ConsoleHost.h"

#include <string>

#include "cli/CliCommand.h"
#include "cli/PrintableText.h"
#include "platform/TcpSocket.h"

namespace dorimo::cli {

MessageAnswer ConsoleHost::ShowMessage(std::u16string_view text, MessageButtons buttons,
                                       MessageIcon, std::u16string_view caption) {
    const std::string about = subject_.empty() ? "" : subject_ + ": ";
    ReportError(about + (caption.empty() ? PrintableText(text)
                                         : PrintableText(caption) + ": " + PrintableText(text)));
    switch (buttons) {
        case MessageButtons::Ok:
            return MessageAnswer::Ok;
        case MessageButtons::OkCancel:
            return MessageAnswer::Cancel;
        case MessageButtons::YesNo:
            break;
    }
    return MessageAnswer::No;
}

DialogResult ConsoleHost::RunModal(DialogModel&) {
    return DialogResult::Cancel;
}
void ConsoleHost::SetTimer(TimerClient& client, int timerId, unsigned milliseconds) {
    loop_.SetTimer(client, timerId, milliseconds);
}
void ConsoleHost::KillTimer(TimerClient& client, int timerId) {
    loop_.KillTimer(client, timerId);
}
void ConsoleHost::PostClose(CloseClient& client) {
    loop_.Post([&client] { client.OnCloseRequest(); });
}
void ConsoleHost::PumpMessages() {
    loop_.RunPending();
}
std::unique_ptr<StreamSocket> ConsoleHost::CreateSocket(SocketClient& client) {
    return std::make_unique<TcpSocket>(loop_, client);
}

}  // namespace dorimo::cli
