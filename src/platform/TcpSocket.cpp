#include "platform/TcpSocket.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace dorimo {

// The name lookup runs on a thread of its own, as getaddrinfo waits; it reports through an
// eventfd that the window's loop watches. Either side may go first, so both hold it.
struct TcpSocket::Lookup {
    int eventFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    std::mutex mutex;
    addrinfo* result = nullptr;
    int status = 0;

    ~Lookup() {
        if (result != nullptr) freeaddrinfo(result);
        if (eventFd >= 0) close(eventFd);
    }
};

struct TcpSocket::Addresses {
    addrinfo* list = nullptr;
    addrinfo* next = nullptr;
    std::error_code lastError;
    ~Addresses() {
        if (list != nullptr) freeaddrinfo(list);
    }
};

TcpSocket::TcpSocket(DescriptorEvents& events, SocketClient& client)
    : events_(events), client_(client) {}

TcpSocket::~TcpSocket() {
    if (lookup_ && lookup_->eventFd >= 0) events_.Unwatch(lookup_->eventFd);
    CloseDescriptor();
}

void TcpSocket::Connect(const std::string& host, std::uint16_t port) {
    lookup_ = std::make_shared<Lookup>();
    // Without a descriptor to report through the connect never ends; the caller's time limit
    // ends it (notifications come from the loop only, never from inside this call).
    if (lookup_->eventFd < 0) return;
    events_.WatchReadable(lookup_->eventFd, [this] { LookedUp(); });
    std::thread([lookup = lookup_, host, port] {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* result = nullptr;
        const int status = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &result);
        std::lock_guard lock(lookup->mutex);
        lookup->result = result;
        lookup->status = status;
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = write(lookup->eventFd, &one, sizeof one);
    }).detach();
}

void TcpSocket::LookedUp() {
    events_.Unwatch(lookup_->eventFd);
    addresses_ = std::make_unique<Addresses>();
    {
        std::lock_guard lock(lookup_->mutex);
        addresses_->list = std::exchange(lookup_->result, nullptr);
        if (lookup_->status != 0) {
            addresses_->lastError = std::make_error_code(std::errc::host_unreachable);
        }
    }
    lookup_.reset();
    addresses_->next = addresses_->list;
    TryNextAddress();
}

void TcpSocket::TryNextAddress() {
    for (; addresses_->next != nullptr; addresses_->next = addresses_->next->ai_next) {
        const addrinfo& address = *addresses_->next;
        fd_ = socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                     address.ai_protocol);
        if (fd_ < 0) {
            addresses_->lastError = {errno, std::system_category()};
            continue;
        }
        // Connected at once or not: the client hears it from the loop.
        if (connect(fd_, address.ai_addr, address.ai_addrlen) == 0 || errno == EINPROGRESS) {
            addresses_->next = addresses_->next->ai_next;
            events_.WatchWritable(fd_, [this] { ConnectEnded(); });
            return;
        }
        addresses_->lastError = {errno, std::system_category()};
        CloseDescriptor();
    }
    const std::error_code error = addresses_->lastError
                                      ? addresses_->lastError
                                      : std::make_error_code(std::errc::host_unreachable);
    addresses_.reset();
    client_.OnSocketConnected(error);
}

void TcpSocket::ConnectEnded() {
    int error = 0;
    socklen_t length = sizeof error;
    if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
    if (error != 0) {
        addresses_->lastError = {error, std::system_category()};
        CloseDescriptor();
        TryNextAddress();
        return;
    }
    Connected();
}

void TcpSocket::Connected() {
    addresses_.reset();
    connected_ = true;
    events_.Unwatch(fd_);
    events_.WatchReadable(fd_, [this] { client_.OnSocketReadable(); });
    client_.OnSocketConnected({});
}

bool TcpSocket::Send(std::span<const std::uint8_t> bytes) {
    if (!connected_) return false;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(kSendLimitMs);
    while (!bytes.empty()) {
        const ssize_t sent = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            bytes = bytes.subspan(static_cast<std::size_t>(sent));
            continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) return false;
            pollfd waiting{fd_, POLLOUT, 0};
            if (poll(&waiting, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) {
                return false;
            }
            continue;
        }
        return false;
    }
    return true;
}

Received TcpSocket::Receive(std::span<std::uint8_t> into) {
    if (!connected_) return {Received::Kind::Error, 0, ENOTCONN};
    for (;;) {
        const ssize_t got = recv(fd_, into.data(), into.size(), 0);
        if (got > 0) return {Received::Kind::Data, static_cast<std::size_t>(got), 0};
        if (got == 0) return {Received::Kind::Closed, 0, 0};
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return {};
        return {Received::Kind::Error, 0, errno};
    }
}

void TcpSocket::ShutdownSending() {
    if (connected_) shutdown(fd_, SHUT_WR);
}

void TcpSocket::CloseDescriptor() {
    if (fd_ < 0) return;
    events_.Unwatch(fd_);
    close(fd_);
    fd_ = -1;
    connected_ = false;
}

}  // namespace dorimo
