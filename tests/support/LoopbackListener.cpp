/*
 * Sets up a loopback TCP listener for tests and hands out its connections until it is stopped.
 */
#include "support/LoopbackListener.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace dorimo::testing {

LoopbackListener::LoopbackListener(int receiveBuffer) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Set before listen, because accepted connections take their buffer size from the listening
    // socket.
    if (receiveBuffer > 0) {
        setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(fd_, 4);
    // Binding to port 0 let the system choose, so the real port has to be asked for.
    socklen_t length = sizeof address;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
}

int LoopbackListener::Accept() {
    return fd_ < 0 ? -1 : accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
}

void LoopbackListener::Stop() {
    if (fd_ < 0) return;
    // Wakes a thread blocked in accept, which close alone does not do on Linux.
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
    fd_ = -1;
}

}  // namespace dorimo::testing
