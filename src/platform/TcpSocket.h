#pragma once

#include <memory>

#include "platform/StreamSocket.h"

namespace dorimo {

// A TCP connection over the system's sockets for hosts that run a descriptor loop (the console
// host's EventLoop, the Qt host's socket notifiers), with TLS through OpenSSL on request.
// Nothing it does waits on the network.
class TcpSocket final : public StreamSocket {
  public:
    TcpSocket(DescriptorEvents& events, SocketClient& client);
    ~TcpSocket() override;
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    void Connect(const std::string& host, std::uint16_t port) override;
    Sent Send(std::span<const std::uint8_t> bytes) override;
    void NotifyWhenWritable() override;
    Received Receive(std::span<std::uint8_t> into) override;
    void ShutdownSending() override;
    void StartTls(const std::string& serverName) override;
    std::string LocalAddress() const override;

  private:
    struct Lookup;
    void LookedUp();
    void TryNextAddress();
    void ConnectEnded();
    void Connected();
    void CloseDescriptor();
    void ContinueHandshake();
    void WatchForClient();
    Sent SendTls(std::span<const std::uint8_t> bytes);
    Received ReceiveTls(std::span<std::uint8_t> into);
    void SignalPendingTls();

    DescriptorEvents& events_;
    SocketClient& client_;
    std::shared_ptr<Lookup> lookup_;
    struct Addresses;
    std::unique_ptr<Addresses> addresses_;
    int fd_ = -1;
    bool connected_ = false;
    // TLS may need the peer's bytes before it can send more: the next readable wake-up is then
    // the writable one asked for.
    bool writableOnReadable_ = false;
    struct Tls;
    std::unique_ptr<Tls> tls_;
};

}  // namespace dorimo
