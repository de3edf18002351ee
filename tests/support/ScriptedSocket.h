#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/StreamSocket.h"

namespace dorimo {

class ScriptedHost;

// The far end of a socket that the logic made through ScriptedHost: the test plays the server.
// What the peer does reaches the program as notifications that ScriptedHost::DeliverPosted
// delivers, as window messages would arrive.
class ScriptedPeer {
  public:
    explicit ScriptedPeer(ScriptedHost& host) : host_(host) {}

    const std::string& host() const { return connectHost_; }
    std::uint16_t port() const { return port_; }
    bool connectStarted() const { return connectStarted_; }
    bool connected() const { return connected_; }
    bool shutDown() const { return shutDown_; }
    // Whether the program still holds its socket.
    bool open() const { return client_ != nullptr; }
    // Every byte the program has sent, in order.
    const std::string& received() const { return received_; }

    // Ends the program's connect: accepted, or refused with `error`.
    void Accept();
    void Refuse(std::errc error = std::errc::connection_refused);
    // Bytes for the program to receive; a read takes at most what it asks for, so a long
    // text arrives over several reads.
    void Send(std::string_view bytes);
    // After what was sent, the program's reads return 0.
    void Close();
    // The next read fails with `error`.
    void Fail(int error);
    // Every later send of the program fails.
    void FailSends() { sendsFail_ = true; }
    // Flow control: the program's sends take at most `bytes` more until the window opens again;
    // OpenWindow adds to it and tells a program that waits that it can go on.
    void HoldWindow(std::size_t bytes) { window_ = bytes; }
    void OpenWindow(std::size_t bytes);
    bool waitingToSend() const { return wantsWritable_; }
    // The address the program's end of the connection has.
    void SetLocalAddress(std::string address) { localAddress_ = std::move(address); }
    // Whether the program asked for TLS, for which server name; ends its handshake.
    bool tlsStarted() const { return !tlsServerName_.empty(); }
    const std::string& tlsServerName() const { return tlsServerName_; }
    void CompleteTls(std::error_code error = {});
    // Whether the handshake succeeded (the scripted peer does not encrypt), and how much the
    // program had sent before it: everything after that went inside TLS.
    bool secured() const { return secured_; }
    std::size_t sentBeforeTls() const { return sentBeforeTls_; }
    // Bytes sent to the program that it has not read yet.
    std::size_t unread() const { return waiting_.size(); }

  private:
    friend class ScriptedSocket;
    friend class ScriptedHost;
    void PostReadable();
    void PostWritable();

    ScriptedHost& host_;
    SocketClient* client_ = nullptr;
    std::string connectHost_;
    std::uint16_t port_ = 0;
    bool connectStarted_ = false;
    bool connected_ = false;
    bool shutDown_ = false;
    bool sendsFail_ = false;
    bool closing_ = false;
    bool secured_ = false;
    bool wantsWritable_ = false;
    std::size_t window_ = SIZE_MAX;
    std::size_t sentBeforeTls_ = 0;
    std::string localAddress_ = "127.0.0.1";
    std::string tlsServerName_;
    int failure_ = 0;
    std::string received_;
    std::string waiting_;  // sent by the peer, not yet read by the program
};

// The program's side, owned by the logic.
class ScriptedSocket final : public StreamSocket {
  public:
    explicit ScriptedSocket(std::shared_ptr<ScriptedPeer> peer) : peer_(std::move(peer)) {}
    ~ScriptedSocket() override { peer_->client_ = nullptr; }

    void Connect(const std::string& host, std::uint16_t port) override;
    Sent Send(std::span<const std::uint8_t> bytes) override;
    void NotifyWhenWritable() override;
    Received Receive(std::span<std::uint8_t> into) override;
    void ShutdownSending() override { peer_->shutDown_ = true; }
    void StartTls(const std::string& serverName) override { peer_->tlsServerName_ = serverName; }
    std::string LocalAddress() const override {
        return peer_->connected_ ? peer_->localAddress_ : std::string();
    }

  private:
    std::shared_ptr<ScriptedPeer> peer_;
};

}  // namespace dorimo
