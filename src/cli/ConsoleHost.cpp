#include "cli/ConsoleHost.h"

#include <string>

#include "cli/CliCommand.h"
#include "cli/PrintableText.h"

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
void ConsoleHost::SetTimer(TimerClient&, int, unsigned) {}
void ConsoleHost::KillTimer(TimerClient&, int) {}
void ConsoleHost::PostClose(CloseClient&) {}
void ConsoleHost::PumpMessages() {}

}  // namespace dorimo::cli
