#pragma once

#include <cstdint>

namespace dorimo::testing {

// A TCP socket listening on a free port of 127.0.0.1, closed when the object goes. A receive
// buffer size other than 0 keeps the window small, so that a peer's sends fill it quickly.
class LoopbackListener {
  public:
    explicit LoopbackListener(int receiveBuffer = 0);
    ~LoopbackListener() { Stop(); }
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    std::uint16_t port() const { return port_; }
    // The next connection, or -1 once stopped.
    int Accept();
    // No more connections; an Accept waiting in another thread returns.
    void Stop();

  private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
};

}  // namespace dorimo::testing
