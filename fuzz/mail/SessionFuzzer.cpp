// A mail session against a server that says anything, cut into reads of any size, with the
// connection's window, the handshakes and the clock moving in any order. However it goes, the
// log stays within its bounds, and with TLS required no login, address or message goes out in
// the clear.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "mail/MailSession.h"
#include "platform/ReplaceFile.h"

using namespace dorimo;

namespace {

// Runs a MailSession against a simulated server, with the input bytes deciding each event the
// session sees. FuzzHost gives the session its timers, clock and sockets, and gathers what is sent
// before TLS is up. FuzzSocket does no networking: the session's calls set flags or move bytes,
// and the step loop turns those flags into callbacks. The session may drop or replace its socket
// inside a callback, so the loop looks the socket up anew at each step. A broken promise ends in
// abort, which the fuzzer reports as a crash.
constexpr std::u16string_view kMessageFile = u"\\windows\\fuzz-message.dat";

// Host and socket refer to each other, so CreateSocket is defined after FuzzSocket, where
// make_unique has the complete type.
class FuzzSocket;

// Timers on a clock the input moves; everything else declines.
class FuzzHost final : public Host {
  public:
    MessageAnswer ShowMessage(std::u16string_view, MessageButtons, MessageIcon,
                              std::u16string_view) override {
        return MessageAnswer::Ok;
    }
    DialogResult RunModal(DialogModel&) override { return DialogResult::Cancel; }
    void SetTimer(TimerClient& client, int id, unsigned ms) override {
        // Client and id form the key, so setting a running timer again moves its deadline instead
        // of adding a second one.
        timers_[{&client, id}] = now_ + ms;
    }
    void KillTimer(TimerClient& client, int id) override { timers_.erase({&client, id}); }
    void PostClose(CloseClient&) override {}
    void PumpMessages() override {}
    std::uint64_t TickCount() const override { return now_; }
    std::unique_ptr<StreamSocket> CreateSocket(SocketClient& client) override;

    // Moves the clock by the whole step first, then fires what is due, in map order and not by
    // deadline. Timers are one-shot. One set for 1000 fires at 1250 if the clock jumps there from
    // 0, and if its handler sets it again for 1000 ms, it is next due at 2250.
    void Advance(std::uint64_t ms) {
        now_ += ms;
        for (bool fired = true; fired;) {
            fired = false;
            for (auto it = timers_.begin(); it != timers_.end(); ++it) {
                if (it->second > now_) continue;
                // The key is copied and the entry erased before the call, because OnTimer may set
                // or kill timers, itself included. The scan then starts over, since the iterator
                // may no longer be valid.
                const auto [client, id] = it->first;
                timers_.erase(it);
                client->OnTimer(id);
                fired = true;
                break;
            }
        }
    }

    // Not owned: the session holds the socket, whose destructor clears this pointer. The client
    // pointer is not cleared, so use it only while socket is set.
    FuzzSocket* socket = nullptr;
    SocketClient* client = nullptr;
    std::string plain;  // what went out on connections without TLS

  private:
    std::map<std::pair<TimerClient*, int>, std::uint64_t> timers_;
    std::uint64_t now_ = 0;
};

class FuzzSocket final : public StreamSocket {
  public:
    explicit FuzzSocket(FuzzHost& host) : host_(host) {}
    ~FuzzSocket() override {
        // A replacement may be created before the old socket is destroyed; the comparison keeps
        // the old one from clearing the pointer to the new one.
        if (host_.socket == this) host_.socket = nullptr;
    }
    void Connect(const std::string&, std::uint16_t) override { connecting = true; }
    Sent Send(std::span<const std::uint8_t> bytes) override {
        if (!connected) return {0, ENOTCONN};
        // Takes no more than the window holds. With the window used up it accepts 0 bytes and
        // reports no error, and only accepted bytes are recorded as sent.
        const std::size_t count = std::min(bytes.size(), window);
        window -= count;
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), count);
        if (!secured) host_.plain += text;
        sent += count;
        return {count, 0};
    }
    void NotifyWhenWritable() override { wantsWritable = true; }
    Received Receive(std::span<std::uint8_t> into) override {
        if (!connected) return {Received::Kind::Error, 0, ENOTCONN};
        // Queued bytes are handed out before the close is reported, so the session can still read
        // what the server said last.
        if (incoming.empty()) return closed ? Received{Received::Kind::Closed, 0, 0} : Received{};
        const std::size_t count = std::min(into.size(), incoming.size());
        std::copy_n(incoming.begin(), count, into.begin());
        incoming.erase(0, count);
        return {Received::Kind::Data, count, 0};
    }
    void ShutdownSending() override {}
    void StartTls(const std::string&) override { handshaking = true; }
    std::string LocalAddress() const override { return connected ? "127.0.0.1" : ""; }

    bool connecting = false;
    bool connected = false;
    bool handshaking = false;
    bool secured = false;
    bool closed = false;
    bool wantsWritable = false;
    std::size_t window = 4096;
    std::size_t sent = 0;
    std::string incoming;

  private:
    FuzzHost& host_;
};

std::unique_ptr<StreamSocket> FuzzHost::CreateSocket(SocketClient& owner) {
    auto made = std::make_unique<FuzzSocket>(*this);
    socket = made.get();
    client = &owner;
    return made;
}

// Looks for the commands that carry a login or an address. It is given all the clear text gathered
// so far, so a command split over several sends is still found.
bool ClearHoldsLogin(std::string_view plain) {
    for (std::string_view secret : {"USER ", "PASS ", "AUTH ", "MAIL FROM", "RCPT TO"}) {
        if (plain.find(secret) != std::string_view::npos) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static const std::string folder =
        (std::filesystem::temp_directory_path() / ("dorimo-fuzz-" + std::to_string(getpid())))
            .string();
    std::filesystem::create_directories(folder);
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    const std::string message = "Subject: x\r\n\r\n" + std::string(3000, 'm') + "\r\n";
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(message.data()), message.size());
    // A true result means the file was not written; stopping here keeps the runs from going on
    // without a message to send.
    if (ReplaceFileContents(kMessageFile, bytes, ReplaceOptions::OwnerOnly())) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::uint8_t options = data[0];
    // The low four bits choose the job: 1 for POP before SMTP, 2 for a Cc recipient, 4 for TLS
    // required, 8 for POP on port 995. For example, 13 (8 + 4 + 1) is POP first on port 995 with
    // TLS required and no Cc.
    MailJob job{.smtpServer = u"smtp.example.jp",
                .popServer = (options & 8) ? u"pop.example.jp:995" : u"pop.example.jp",
                .popBeforeSmtp = (options & 1) != 0,
                .popUser = "taro",
                .popPassword = "secret",
                .mailFromLine = "MAIL FROM:<me@example.jp>\r\n",
                .rcptToLine = "RCPT TO:<you@example.jp>\r\n",
                .rcptCcLine = (options & 2) ? "RCPT TO:<cc@example.jp>\r\n" : "",
                .messageFile = std::u16string(kMessageFile),
                .authUser = "taro",
                .authPassword = "secret",
                .refusePlain = (options & 4) != 0};
    // Declared before the session so that it is destroyed after it: a socket's destructor still
    // reaches into the host.
    FuzzHost host;
    MailSession session(host, std::move(job));
    session.Start();
    // Each step: a control byte, and for a read that many bytes of the server's.
    std::size_t at = 1;
    while (at < size && !session.ended()) {
        const std::uint8_t control = data[at++];
        // The low two bits choose the event and the upper six give an amount from 0 to 63. A
        // control byte of 14 is event 2 with amount 3, an odd amount, so a pending connect fails.
        const std::size_t amount = control >> 2;
        FuzzSocket* socket = host.socket;
        switch (control & 3) {
            case 0:  // the server says something
                if (socket != nullptr && socket->connected) {
                    // Takes 1 to 505 bytes, cut to what is left of the input. Without a connected
                    // socket nothing is taken, and those bytes are read as control bytes instead.
                    const std::size_t count = std::min(amount * 8 + 1, size - at);
                    socket->incoming.append(reinterpret_cast<const char*>(data + at), count);
                    at += count;
                    // One callback may read only part of the bytes, so it is repeated until they
                    // are gone. The pointers are compared first because the session may have
                    // destroyed this socket in the callback.
                    while (host.socket == socket && !socket->incoming.empty()) {
                        host.client->OnSocketReadable();
                    }
                }
                break;
            case 1:  // time passes
                // Steps of 250 ms, up to 15.75 seconds. An amount of 0 still fires timers that are
                // already due.
                host.Advance(amount * 250);
                break;
            case 2:  // a connect or a handshake ends, well or not
                if (socket != nullptr && socket->connecting) {
                    // The flag is cleared before the callback, which may destroy the socket or ask
                    // for the next handshake.
                    socket->connecting = false;
                    socket->connected = (amount & 1) == 0;
                    host.client->OnSocketConnected(
                        socket->connected ? std::error_code()
                                          : std::make_error_code(std::errc::connection_refused));
                } else if (socket != nullptr && socket->handshaking) {
                    socket->handshaking = false;
                    socket->secured = (amount & 1) == 0;
                    host.client->OnSocketSecured(
                        socket->secured ? std::error_code()
                                        : std::make_error_code(std::errc::permission_denied));
                } else if (socket != nullptr) {
                    // With nothing pending, the event is the server closing the connection, which
                    // the session learns when it next reads.
                    socket->closed = true;
                    host.client->OnSocketReadable();
                }
                break;
            case 3:  // the connection takes more
                if (socket != nullptr) {
                    socket->window += amount * 512;
                    // The request is cleared before the call, so a session that is still blocked
                    // can ask again from inside it.
                    if (std::exchange(socket->wantsWritable, false))
                        host.client->OnSocketWritable();
                }
                break;
        }
        // Checked after each step, so the abort comes at the step that let the text out.
        if ((options & 4) && ClearHoldsLogin(host.plain)) {
            std::abort();  // a login or the mail in the clear although TLS is required
        }
    }
    std::size_t logged = 0;
    for (const auto& entry : session.log()) logged += entry.size();
    // The bound allows the kept replies, one longest reply on top, and 4096 more for the rest of
    // the log.
    if (logged > SessionLog::kKeptReplyUnits + SessionLog::kLongestReply + 4096) std::abort();
    return 0;
}
