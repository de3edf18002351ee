/*
 * Stands in for a windowed host on the command line. Messages go through InOwnWords and out by
 * ReportError, and each gets a fixed answer at once, so no command waits for a user. Timers,
 * posted closes and sockets all share loop_, and make progress only while that loop is run.
 */
#include "cli/ConsoleHost.h"

#include <string>
#include <string_view>
#include <utility>

#include "cli/CliCommand.h"
#include "cli/PrintableText.h"
#include "imagefiles/EncryptedPicture.h"
#include "imagefiles/PictureContainer.h"
#include "mail/MessageFile.h"
#include "platform/TcpSocket.h"
#include "platform/Translation.h"

namespace dorimo::cli {
namespace {

// The command line speaks English whatever the language: the system's own messages that its
// commands can meet, in its words. Anything else is shown as the system wrote it.
constexpr std::pair<ScreenText, std::string_view> kInOwnWords[] = {
    {Tr(u"ファイルを開けませんでした"), "cannot open the file"},
    {Tr(u"パスワードが間違っています"), "wrong password"},
    {Tr(u"出力先ファイルを開けませんでした"), "cannot create the new file"},
    {Tr(u"データの読み込みに失敗しました"), "reading failed"},
    {Tr(u"保存に失敗しました"), "writing failed"},
    {Tr(u"暗号化ファイルが壊れています"), "the encrypted file is damaged"},
    {Tr(u"ファイルの削除に失敗しました"),
     "the new file is complete, but the old one could not be removed"},
    {Tr(u"パスワードを設定して下さい"), "no password given"},
    {kProtectedFileMessage,
     "it is read-only or another user's, so it is neither replaced nor deleted"},
    {kUnusablePasswordMessage, "the password has characters CP932 cannot hold"},
    {kTypeNotHeldMessage, "the encrypted container holds JPEG, GIF and BMP pictures only"},
    {kAttachmentFailed,
     "cannot read the picture whole (a file that holds more than its size says, "
     "as a /proc file does, is refused)"},
    {kAttachmentTooLarge, "the picture is larger than the 16 MiB a mail carries"},
    {kMessageFileFailed, "cannot write the message file"},
};

// Matches the whole text exactly; a message with anything added to it falls through to
// PrintableText and appears in its original language.
std::string InOwnWords(std::u16string_view text) {
    for (const auto& [system, own] : kInOwnWords) {
        if (text == system) return std::string(own);
    }
    return PrintableText(text);
}

}  // namespace

// Joins subject, caption and text, leaving out the parts that are empty. With the subject
// "convert: 'a.jpg'" and no caption, the wrong password message becomes "dorimo-cli: convert:
// 'a.jpg': wrong password". The exit status ReportError returns is dropped, as the command decides
// that itself.
MessageAnswer ConsoleHost::ShowMessage(std::u16string_view text, MessageButtons buttons,
                                       MessageIcon, std::u16string_view caption) {
    const std::string about = subject_.empty() ? "" : subject_ + ": ";
    ReportError(about + (caption.empty() ? InOwnWords(text)
                                         : PrintableText(caption) + ": " + InOwnWords(text)));
    // Picks the answer that agrees to nothing: Cancel where there is one, otherwise No. Ok is
    // given only where it is the sole button.
    switch (buttons) {
        case MessageButtons::Ok:
            return MessageAnswer::Ok;
        case MessageButtons::OkCancel:
        case MessageButtons::SaveDiscardCancel:
            return MessageAnswer::Cancel;
        case MessageButtons::YesNo:
            break;
    }
    return MessageAnswer::No;
}

// No dialog can be shown, so callers see it as cancelled straight away.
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
    // The request runs later from the loop, not inside this call. The client is held by reference
    // and must still exist when its turn comes.
    loop_.Post([&client] { client.OnCloseRequest(); });
}
void ConsoleHost::PumpMessages() {
    loop_.RunPending();
}
std::unique_ptr<StreamSocket> ConsoleHost::CreateSocket(SocketClient& client) {
    return std::make_unique<TcpSocket>(loop_, client);
}

}  // namespace dorimo::cli
