#pragma once

#include <chrono>
#include <memory>

#include "platform/StreamSocket.h"

namespace dorimo {

// A TCP connection over the system's sockets for hosts that run a descriptor loop (the console
// host's EventLoop, the Qt host's socket notifiers), with TLS through OpenSSL on request.
// Nothing it does waits on the network except Send, which waits while the peer is slow, at most
// kSendLimitMs.
class TcpSocket final : public StreamSocket {
  public:
    static constexpr int kSendLimitMs = 30000;

    TcpSocket(DescriptorEvents& events, SocketClient& client);
    ~TcpSocket() override;
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    void Connect(const std::string& host, std::uint16_t port) override;
    bool Send(std::span<const std::uint8_t> bytes) override;
    Received Receive(std::span<std::uint8_t> into) override;
    void ShutdownSending() override;
    void StartTls(const std::string& serverName) override;

  private:
    struct Lookup;
    void LookedUp();
    void TryNextAddress();
    void ConnectEnded();
    void Connected();
    void CloseDescriptor();
    void ContinueHandshake();
    void WatchForClient();
    bool WaitFor(short events, std::chrono::steady_clock::time_point deadline);
    Received ReceiveTls(std::span<std::uint8_t> into);

    DescriptorEvents& events_;
    SocketClient& client_;
    std::shared_ptr<Lookup> lookup_;
    struct Addresses;
    std::unique_ptr<Addresses> addresses_;
    int fd_ = -1;
    bool connected_ = false;
    struct Tls;
    std::unique_ptr<Tls> tls_;
};

}  // namespace dorimo
