#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "support/ScriptedHost.h"

namespace dorimo::testing {

// Plays an SMTP or POP3 server on the scripted sockets of a ScriptedHost: it accepts each
// connect, greets, and answers every command line by its verb ("EHLO", "MAIL", "RCPT", "DATA",
// "QUIT", "CAPA", "STLS", "USER", "PASS"; "" is the greeting, "." the message after DATA) with
// the next reply scripted for that verb. A verb without a reply gets none; `dropAt` closes the
// connection instead of answering that verb.
struct ServerScript {
    std::map<std::string, std::deque<std::string>> replies;
    std::string dropAt = "-";
    std::string failAt = "-";  // the program's next read fails (connection reset) instead
    std::size_t readSize = 0;  // 0: each reply in one read; n: n bytes per read
    bool refuse = false;       // refuse the connect
    // How a TLS handshake the program starts ends (the scripted peer does not encrypt).
    std::error_code tlsResult;
    bool greetAfterTls = false;  // POP3S: the greeting comes inside TLS
};

class ScriptedServer {
  public:
    // One script per connection, in order (POP first, then SMTP).
    ScriptedServer(ScriptedHost& host, std::vector<ServerScript> scripts)
        : host_(host), scripts_(std::move(scripts)) {}

    // Delivers posted notifications and answers until nothing moves any more.
    void Settle();
    // Moves the manual clock on in steps of 10 ms, settling after each.
    void Run(std::uint64_t milliseconds);

    // What each connection received: its command verbs in order, and the message after DATA.
    const std::vector<std::string>& verbs(std::size_t connection) const {
        return states_.at(connection).verbs;
    }
    const std::string& message(std::size_t connection) const {
        return states_.at(connection).message;
    }
    std::size_t connections() const { return states_.size(); }

  private:
    struct State {
        std::size_t parsed = 0;
        std::size_t scanned = 0;  // of the message, for its terminator
        bool inData = false;
        bool dropped = false;
        bool tlsAnswered = false;
        std::vector<std::string> verbs;
        std::string message;
        std::deque<std::string> outgoing;
    };
    bool Serve(std::size_t index);
    void Answer(std::size_t index, const std::string& verb);

    ScriptedHost& host_;
    std::vector<ServerScript> scripts_;
    std::vector<State> states_;
};

}  // namespace dorimo::testing
