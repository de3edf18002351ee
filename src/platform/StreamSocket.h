#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <system_error>

namespace dorimo {

// What a connection tells the window logic that owns it. Notifications arrive on the window's
// thread as window messages do, never from inside a call on the socket.
class SocketClient {
  public:
    // The connect that Connect started has ended; no error means connected.
    virtual void OnSocketConnected(std::error_code error) = 0;
    // Something can be received: data, the peer's close, or an error.
    virtual void OnSocketReadable() = 0;
    // The connection can take more bytes, once after each NotifyWhenWritable.
    virtual void OnSocketWritable() = 0;
    // The TLS handshake that StartTls began has ended; no error means the connection is
    // encrypted and the server's certificate verified.
    virtual void OnSocketSecured(std::error_code error) = 0;

  protected:
    ~SocketClient() = default;
};

struct Received {
    enum class Kind { Data, Closed, Error, Nothing };
    Kind kind = Kind::Nothing;
    std::size_t count = 0;  // bytes received, for Data
    int error = 0;          // the system's error code, for Error
};

struct Sent {
    std::size_t count = 0;  // bytes the connection took
    int error = 0;          // the system's error code when sending failed
};

// One stream connection, made by the host for a SocketClient. Nothing it does waits on the
// network: a client with more to send than the connection takes asks to hear when it can go on.
class StreamSocket {
  public:
    virtual ~StreamSocket() = default;

    // Starts connecting to `host` (a name or an address) without waiting: the name lookup and
    // the connect run in the background, and the client hears OnSocketConnected once.
    virtual void Connect(const std::string& host, std::uint16_t port) = 0;
    // Takes as many of the bytes as the connection takes now, perhaps none, or fails. After a
    // short count the next Send begins with the bytes not taken (TLS may have to repeat them).
    virtual Sent Send(std::span<const std::uint8_t> bytes) = 0;
    // The client hears OnSocketWritable once, when the connection can take more.
    virtual void NotifyWhenWritable() = 0;
    // Takes what has arrived, at most `into.size()` bytes; Nothing when nothing is waiting.
    virtual Received Receive(std::span<std::uint8_t> into) = 0;
    virtual void ShutdownSending() = 0;
    // Starts TLS on the connection without waiting (as STARTTLS asks): the server's certificate
    // must chain to the system's trusted certificates and name `serverName` (a host name or an
    // address). The client hears OnSocketSecured once; afterwards Send and Receive carry the
    // plain bytes inside TLS.
    virtual void StartTls(const std::string& serverName) = 0;
    // The address of this end of the connection, numeric ("192.0.2.7", "2001:db8::7"); empty
    // when it is not connected.
    virtual std::string LocalAddress() const = 0;
};

// How a host tells a socket that its descriptor is ready, on the window's thread. One watch per
// descriptor and direction; watching again replaces the callback, and an empty callback ends
// that direction's watch.
class DescriptorEvents {
  public:
    virtual void WatchReadable(int fd, std::function<void()> ready) = 0;
    virtual void WatchWritable(int fd, std::function<void()> ready) = 0;
    // Ends both watches of the descriptor; a callback already due is not run any more.
    virtual void Unwatch(int fd) = 0;

  protected:
    ~DescriptorEvents() = default;
};

}  // namespace dorimo
