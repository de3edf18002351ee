/*
 * Starts real programs as mail servers and checkers on the loopback address and controls their
 * lifetime. The Start functions pick a port, launch a Python script through PeerProcess and return
 * it only once the port accepts a connection; otherwise the script's own output becomes the
 * reason. PeerProcess keeps the child's id in pid_, where a value of 0 or below means there is
 * nothing left to signal or wait for. MakeTestCertificate and StoredMailDifferences instead run a
 * command to its end and judge its exit status.
 */
#include "LoopbackPeers.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "platform/TcpSocket.h"
#include "support/LoopbackListener.h"
#include "support/TestPlaces.h"

extern char** environ;

namespace dorimo::testing {

using namespace std::chrono_literals;

// The socket gets the same loop that RunUntil turns, so one call there can serve all sockets made
// by this host.
std::unique_ptr<StreamSocket> LoopbackHost::CreateSocket(SocketClient& client) {
    return std::make_unique<TcpSocket>(loop_, client);
}

bool LoopbackHost::RunUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
    return loop_.RunUntil(done, EventLoop::Clock::now() + limit);
}

namespace {

sockaddr_in Loopback(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Address and port go in network byte order: port 2525, 0x09DD, is stored as the bytes 09 DD.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

}  // namespace

std::uint16_t FreeLoopbackPort() {
    // The temporary listener lives until the end of this statement, so the port is read while the
    // listener still exists.
    return LoopbackListener().port();
}

PeerProcess::PeerProcess(const std::vector<std::string>& command,
                         const std::filesystem::path& output) {
    std::vector<char*> argv;
    // posix_spawn wants pointers to non-const characters but does not change them. They point into
    // `command`, which outlives the call, and the null pointer added after the loop ends the list.
    for (const std::string& part : command) argv.push_back(const_cast<char*>(part.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // The actions run in the order they were added. Standard error must be duplicated after
    // descriptor 1 has been opened on the file; the other way round it would go to the parent's
    // standard output.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // posix_spawn does not search PATH, so the first word of the command has to be a path to the
    // program.
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
}

// Asks the child to end and polls for up to 100 × 50 ms, about 5 seconds, before killing it. Both
// ways collect the exit status, so no zombie stays behind.
PeerProcess::~PeerProcess() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
        std::this_thread::sleep_for(50ms);
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
}

int PeerProcess::Wait() {
    int status = 0;
    if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return -1;
    // The child has been collected and the system may reuse its number. Clearing pid_ keeps the
    // destructor and Signal from reaching an unrelated process.
    pid_ = -1;
    // A child ended by a signal has no exit code and gives -1, the same as one that never started.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void PeerProcess::Signal(int signal) {
    if (pid_ > 0) kill(pid_, signal);
}

bool PeerProcess::WaitForPort(std::uint16_t port, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        // A peer that has already exited will not open its port, so this ends the wait early
        // instead of using up the limit. The status is collected here, hence the reset of pid_.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        // Each attempt takes a new socket, because a socket's state is unspecified after a failed
        // connect. The successful probe is closed at once, so the peer first sees a client that
        // connects and leaves without a word.
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_in address = Loopback(port);
        const bool up =
            connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        close(fd);
        if (up) return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

std::filesystem::path PeerScript(const char* name) {
    return std::filesystem::path(DORIMO_MAIL_PEERS_DIR) / name;
}

namespace {

// Starts a peer script with `options` after its port; nothing, with the reason, when it fails.
std::unique_ptr<PeerProcess> StartPeerScript(const char* script,
                                             const std::vector<std::string>& options,
                                             const std::filesystem::path& output,
                                             std::uint16_t& port, std::string& why) {
    port = FreeLoopbackPort();
    std::vector<std::string> command = {kSystemPython, PeerScript(script).string(), "--port",
                                        std::to_string(port)};
    command.insert(command.end(), options.begin(), options.end());
    auto peer = std::make_unique<PeerProcess>(command, output);
    // On failure the output file is read for the reason, and returning destroys `peer`, which ends
    // a script that is still running.
    if (!peer->WaitForPort(port, 20s)) {
        why = std::string(script) + " cannot run here: " + ReadHostFile(output);
        return nullptr;
    }
    return peer;
}

}  // namespace

std::unique_ptr<PeerProcess> StartSmtpPeer(const std::filesystem::path& maildir,
                                           const std::vector<std::string>& options,
                                           const std::filesystem::path& output, std::uint16_t& port,
                                           std::string& why) {
    // The script finally receives --port, then --maildir, then the caller's options.
    std::vector<std::string> all = {"--maildir", maildir.string()};
    all.insert(all.end(), options.begin(), options.end());
    return StartPeerScript("smtp_peer.py", all, output, port, why);
}

std::unique_ptr<PeerProcess> StartHostilePeer(const std::string& mode,
                                              const std::filesystem::path& log,
                                              const std::filesystem::path& output,
                                              std::uint16_t& port, std::string& why) {
    return StartPeerScript("hostile_peer.py", {"--mode", mode, "--log", log.string()}, output, port,
                           why);
}

bool MakeTestCertificate(const std::filesystem::path& certificate, const std::filesystem::path& key,
                         const std::filesystem::path& output) {
    // The key is left without a passphrase, since standard input is /dev/null and nobody could
    // type one. The address is also entered as an IP alternative name because clients reach the
    // peer by number, not by host name. The certificate is valid for one day.
    PeerProcess openssl({"/usr/bin/openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes",
                         "-keyout", key.string(), "-out", certificate.string(), "-days", "1",
                         "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"},
                        output);
    return openssl.Wait() == 0;
}

std::string StoredMailDifferences(const std::filesystem::path& maildir,
                                  const ExpectedMail& expected,
                                  const std::filesystem::path& scratch) {
    const auto body = scratch / "expected-body.txt";
    WriteHostFile(body, expected.body);
    const auto output = scratch / "check-mail.out";
    const std::vector<std::string> command = {kSystemPython,
                                              PeerScript("check_mail.py").string(),
                                              maildir.string(),
                                              "--subject",
                                              expected.subject,
                                              "--body-file",
                                              body.string(),
                                              "--attachment-file",
                                              expected.attachment.string(),
                                              "--type",
                                              expected.type};
    PeerProcess check(command, output);
    const int status = check.Wait();
    const std::string said = ReadHostFile(output);
    // The exit status alone decides: output printed alongside status 0 is dropped. A failure
    // without output gets a fixed text, since an empty result means that the mail matches.
    if (status == 0) return {};
    return said.empty() ? "check_mail.py failed" : said;
}

}  // namespace dorimo::testing
