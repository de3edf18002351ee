#pragma once

#include <memory>

#include "platform/StreamSocket.h"

namespace dorimo {

// A TCP connection over the system's sockets for hosts that run a descriptor loop (the console
// host's EventLoop, the Qt host's socket notifiers). Nothing it does waits on the network except
// Send, which waits while the peer is slow, at most kSendLimitMs.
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

  private:
    struct Lookup;
    void LookedUp();
    void TryNextAddress();
    void ConnectEnded();
    void Connected();
    void CloseDescriptor();

    DescriptorEvents& events_;
    SocketClient& client_;
    std::shared_ptr<Lookup> lookup_;
    struct Addresses;
    std::unique_ptr<Addresses> addresses_;
    int fd_ = -1;
    bool connected_ = false;
};

}  // namespace dorimo
