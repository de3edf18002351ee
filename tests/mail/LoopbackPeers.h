#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/EventLoop.h"
#include "support/ScriptedHost.h"

namespace dorimo::testing {

// A scripted host whose timers, posted closes and sockets are real: the session talks to
// servers on loopback through TcpSocket and an EventLoop.
class LoopbackHost : public ScriptedHost {
  public:
    void SetTimer(TimerClient& client, int timerId, unsigned milliseconds) override {
        loop_.SetTimer(client, timerId, milliseconds);
    }
    void KillTimer(TimerClient& client, int timerId) override { loop_.KillTimer(client, timerId); }
    void PostClose(CloseClient& client) override {
        loop_.Post([&client] { client.OnCloseRequest(); });
    }
    void PumpMessages() override { loop_.RunPending(); }
    std::unique_ptr<StreamSocket> CreateSocket(SocketClient& client) override;

    // Runs the loop until `done` or the time limit; false on the limit.
    bool RunUntil(const std::function<bool()>& done, std::chrono::seconds limit);

  private:
    EventLoop loop_;
};

// A free TCP port on 127.0.0.1 (bound once and let go).
std::uint16_t FreeLoopbackPort();

// A server program started by a test, stopped (SIGTERM, then SIGKILL) when the object goes.
// Its output goes to a file.
class PeerProcess {
  public:
    PeerProcess(const std::vector<std::string>& command, const std::filesystem::path& output);
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    // Waits until the program accepts connections on `port`; false when it ended or the time
    // limit passed (the reason is in the output file).
    bool WaitForPort(std::uint16_t port, std::chrono::seconds limit);
    // Waits for the program to end: its exit status, or -1.
    int Wait();
    // Sends it a signal (SIGKILL: as a crash or a kill -9 would end it).
    void Signal(int signal);
    pid_t pid() const { return pid_; }

  private:
    pid_t pid_ = -1;
};

// The stored peers' scripts, next to the tests.
std::filesystem::path PeerScript(const char* name);
inline constexpr const char* kSystemPython = "/usr/bin/python3";

// Starts the aiosmtpd peer (smtp_peer.py with `options`) on a free port, storing what it
// receives in `maildir`; its output goes to `output`. Nothing, with the reason in `why`, when
// it cannot run here.
std::unique_ptr<PeerProcess> StartSmtpPeer(const std::filesystem::path& maildir,
                                           const std::vector<std::string>& options,
                                           const std::filesystem::path& output, std::uint16_t& port,
                                           std::string& why);

// Starts hostile_peer.py in `mode` on a free port, its received lines logged to `log`.
std::unique_ptr<PeerProcess> StartHostilePeer(const std::string& mode,
                                              const std::filesystem::path& log,
                                              const std::filesystem::path& output,
                                              std::uint16_t& port, std::string& why);

// A certificate for 127.0.0.1 made now, with its key; false when openssl cannot make one.
bool MakeTestCertificate(const std::filesystem::path& certificate, const std::filesystem::path& key,
                         const std::filesystem::path& output);

// What the one message in a Maildir must hold, as Python's email package reads it.
struct ExpectedMail {
    std::string subject;  // decoded, UTF-8
    std::string body;     // UTF-8; line ends and trailing blank lines do not count
    std::filesystem::path attachment;
    std::string type;
};
// The differences check_mail.py found; empty when the message is as expected. `scratch` is a
// folder for its files.
std::string StoredMailDifferences(const std::filesystem::path& maildir,
                                  const ExpectedMail& expected,
                                  const std::filesystem::path& scratch);

}  // namespace dorimo::testing
