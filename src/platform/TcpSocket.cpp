/*
 * Carries one TCP connection, optionally under TLS, driven by readiness callbacks from `events_`
 * instead of waiting. Connect looks the name up on a helper thread, then tries the addresses in
 * turn until one connects and Connected sets up the client's readable watch. StartTls suspends
 * that watch, runs the handshake in steps from the loop and restores the watch on success; from
 * then on Send and Receive go through OpenSSL. The client may destroy the socket inside a
 * notification, so each client call is the last thing its handler does. CloseDescriptor undoes
 * both the descriptor and the TLS state.
 */
#include "platform/TcpSocket.h"

#include <fcntl.h>
#include <netdb.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <arpa/inet.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <cerrno>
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

    // Runs on whichever side lets go last, the window's thread or the lookup thread, so a result
    // that nobody collected is still freed.
    ~Lookup() {
        if (result != nullptr) freeaddrinfo(result);
        if (eventFd >= 0) close(eventFd);
    }
};

// OpenSSL's state for one connection. Data that OpenSSL has decrypted but the client has not
// read yet does not make the descriptor readable again, so an eventfd stands for it.
struct TcpSocket::Tls {
    SSL_CTX* context = nullptr;
    SSL* ssl = nullptr;
    int pendingFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    bool handshakeDone = false;

    // SSL_free leaves the connection's descriptor open, as SSL_set_fd does not hand over its
    // ownership; CloseDescriptor closes it.
    ~Tls() {
        if (ssl != nullptr) SSL_free(ssl);
        if (context != nullptr) SSL_CTX_free(context);
        if (pendingFd >= 0) close(pendingFd);
    }
};

namespace {

// The certificate must chain to the system's store and name the server we asked for.
bool SetUpTls(SSL_CTX*& context, SSL*& ssl, int fd, const std::string& serverName) {
    context = SSL_CTX_new(TLS_client_method());
    if (context == nullptr) return false;
    SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
    // A peer that closes without TLS's closing alert is then reported as SSL_ERROR_ZERO_RETURN,
    // which ReceiveTls turns into Closed instead of an error.
    SSL_CTX_set_options(context, SSL_OP_IGNORE_UNEXPECTED_EOF);
    if (SSL_CTX_set_default_verify_paths(context) != 1) return false;
    // With no callback to overrule it, a failed certificate check makes SSL_connect fail.
    SSL_CTX_set_verify(context, SSL_VERIFY_PEER, nullptr);
    ssl = SSL_new(context);
    if (ssl == nullptr || SSL_set_fd(ssl, fd) != 1) return false;
    // Sends take what goes now and are repeated from the client's buffer, which may have moved.
    SSL_set_mode(ssl, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    // An address is matched against the certificate's IP entries and sent without a server name
    // indication, which carries host names only.
    in6_addr address6{};
    in_addr address4{};
    const bool isAddress = inet_pton(AF_INET, serverName.c_str(), &address4) == 1 ||
                           inet_pton(AF_INET6, serverName.c_str(), &address6) == 1;
    X509_VERIFY_PARAM* check = SSL_get0_param(ssl);
    if (isAddress) return X509_VERIFY_PARAM_set1_ip_asc(check, serverName.c_str()) == 1;
    X509_VERIFY_PARAM_set_hostflags(check, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    return SSL_set_tlsext_host_name(ssl, serverName.c_str()) == 1 &&
           SSL_set1_host(ssl, serverName.c_str()) == 1;
}

}  // namespace

// The lookup's result and the position in it. `next` points into `list`, so both go together;
// `lastError` is what the client hears if no address is left.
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

// A lookup may still be running: its thread holds its own reference to the Lookup, so only the
// watch has to end here.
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
    // The thread gets copies and no `this`, because the socket may be gone by the time getaddrinfo
    // returns.
    std::thread([lookup = lookup_, host, port] {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        // Without a socket type getaddrinfo would list the same address once for each type.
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
        // Ownership of the list moves to `addresses_`; left in both places it would be freed
        // twice.
        addresses_->list = std::exchange(lookup_->result, nullptr);
        // Whatever the reason the lookup failed, the client hears host_unreachable: the list is
        // empty, so TryNextAddress goes straight to reporting.
        if (lookup_->status != 0) {
            addresses_->lastError = std::make_error_code(std::errc::host_unreachable);
        }
    }
    lookup_.reset();
    addresses_->next = addresses_->list;
    TryNextAddress();
}

// Resumes at `addresses_->next`, so it serves both the first attempt and the one after a failed
// connect. With two addresses where the first is refused, ConnectEnded calls it again and it
// starts with the second.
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
            // Moved on before waiting, so that a failure reported later does not try the same
            // address again.
            addresses_->next = addresses_->next->ai_next;
            events_.WatchWritable(fd_, [this] { ConnectEnded(); });
            return;
        }
        addresses_->lastError = {errno, std::system_category()};
        CloseDescriptor();
    }
    // Copied out before `addresses_` is released, and released before the client hears, as the
    // client may destroy the socket.
    const std::error_code error = addresses_->lastError
                                      ? addresses_->lastError
                                      : std::make_error_code(std::errc::host_unreachable);
    addresses_.reset();
    client_.OnSocketConnected(error);
}

void TcpSocket::ConnectEnded() {
    int error = 0;
    socklen_t length = sizeof error;
    // Becoming writable only says that the connect has ended; SO_ERROR says how.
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
    // Set before the client is told, so that it can call Send or StartTls from its handler.
    connected_ = true;
    WatchForClient();
    client_.OnSocketConnected({});
}

void TcpSocket::WatchForClient() {
    // Also ends the writable watch left from the connect.
    events_.Unwatch(fd_);
    // The client may let the socket go in its handler: nothing here runs after it.
    events_.WatchReadable(fd_, [this] {
        // Cleared before the call, because the client's next Send may set it again.
        if (std::exchange(writableOnReadable_, false)) {
            client_.OnSocketWritable();
        } else {
            client_.OnSocketReadable();
        }
    });
}

void TcpSocket::StartTls(const std::string& serverName) {
    tls_ = std::make_unique<Tls>();
    // What arrives during the handshake is for SSL_connect, so the client must not be woken for
    // it.
    events_.Unwatch(fd_);
    if (!connected_ || tls_->pendingFd < 0 ||
        !SetUpTls(tls_->context, tls_->ssl, fd_, serverName)) {
        // Never a handshake without the checks: a failed set-up fails the handshake.
        if (tls_->ssl != nullptr) SSL_free(tls_->ssl);
        // Null tells ContinueHandshake to report failure, and keeps ~Tls from freeing the object
        // again.
        tls_->ssl = nullptr;
    }
    // The handshake starts from the loop, so that even a failure reaches the client from there.
    events_.WatchWritable(fd_, [this] { ContinueHandshake(); });
}

// One step of the handshake, repeated from the loop until SSL_connect succeeds or fails for good.
void TcpSocket::ContinueHandshake() {
    // The direction OpenSSL waits for can change from step to step, so the old watch goes first.
    events_.Unwatch(fd_);
    if (tls_->ssl == nullptr) {
        client_.OnSocketSecured(std::make_error_code(std::errc::protocol_error));
        return;
    }
    const int result = SSL_connect(tls_->ssl);
    if (result == 1) {
        tls_->handshakeDone = true;
        events_.WatchReadable(tls_->pendingFd, [this] {
            // Reading resets the eventfd's counter, without which the loop would keep waking. It
            // comes before the client call, whose Receive may signal again.
            std::uint64_t count = 0;
            [[maybe_unused]] const auto got = read(tls_->pendingFd, &count, sizeof count);
            client_.OnSocketReadable();
        });
        WatchForClient();
        client_.OnSocketSecured({});
        return;
    }
    switch (SSL_get_error(tls_->ssl, result)) {
        case SSL_ERROR_WANT_READ:
            events_.WatchReadable(fd_, [this] { ContinueHandshake(); });
            return;
        case SSL_ERROR_WANT_WRITE:
            events_.WatchWritable(fd_, [this] { ContinueHandshake(); });
            return;
        default:
            // OpenSSL's error queue belongs to the thread; entries left in it could spoil
            // SSL_get_error for a later operation.
            ERR_clear_error();
            // Separates a rejected certificate (permission_denied) from any other handshake
            // failure (protocol_error).
            const long verified = SSL_get_verify_result(tls_->ssl);
            client_.OnSocketSecured(std::make_error_code(
                verified == X509_V_OK ? std::errc::protocol_error : std::errc::permission_denied));
    }
}

Sent TcpSocket::Send(std::span<const std::uint8_t> bytes) {
    if (!connected_ || (tls_ && !tls_->handshakeDone)) return {0, ENOTCONN};
    if (tls_) return SendTls(bytes);
    for (;;) {
        // MSG_NOSIGNAL turns a broken connection into EPIPE; otherwise SIGPIPE would by default
        // end the process.
        const ssize_t sent = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent >= 0) return {static_cast<std::size_t>(sent), 0};
        if (errno == EINTR) continue;
        // A count of 0 with error 0 means "not now": the client keeps its bytes and calls
        // NotifyWhenWritable.
        if (errno == EAGAIN || errno == EWOULDBLOCK) return {};
        return {0, errno};
    }
}

Sent TcpSocket::SendTls(std::span<const std::uint8_t> bytes) {
    // SSL_write has no defined result for zero bytes.
    if (bytes.empty()) return {};
    const int sent = SSL_write(tls_->ssl, bytes.data(), static_cast<int>(bytes.size()));
    // Writing may have read the peer's bytes too (a key update): what is decrypted waits.
    SignalPendingTls();
    if (sent > 0) return {static_cast<std::size_t>(sent), 0};
    const int error = SSL_get_error(tls_->ssl, sent);
    const int systemError = errno;
    ERR_clear_error();
    switch (error) {
        case SSL_ERROR_WANT_WRITE:
            return {};
        case SSL_ERROR_WANT_READ:
            // The write can go on only after the peer's bytes arrive, so the handler in
            // WatchForClient will pass the next readable wake-up on as OnSocketWritable.
            writableOnReadable_ = true;
            return {};
        case SSL_ERROR_SYSCALL:
            // A failure must carry a non-zero error, or the client would take it for "nothing
            // taken yet".
            return {0, systemError != 0 ? systemError : EPIPE};
        default:
            return {0, EPROTO};
    }
}

void TcpSocket::NotifyWhenWritable() {
    // While a write waits for the peer's bytes, a writable watch could fire at once and lead to
    // the same refusal again and again; the readable watch brings the notification instead.
    if (!connected_ || writableOnReadable_ || (tls_ && !tls_->handshakeDone)) return;
    events_.WatchWritable(fd_, [this] {
        // Ended before the client is called, so that a new NotifyWhenWritable from its handler
        // stays in force.
        events_.WatchWritable(fd_, {});
        client_.OnSocketWritable();
    });
}

std::string TcpSocket::LocalAddress() const {
    if (!connected_) return {};
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) return {};
    char text[INET6_ADDRSTRLEN] = {};
    const void* bytes = nullptr;
    if (address.ss_family == AF_INET) {
        bytes = &reinterpret_cast<const sockaddr_in&>(address).sin_addr;
    } else if (address.ss_family == AF_INET6) {
        bytes = &reinterpret_cast<const sockaddr_in6&>(address).sin6_addr;
    } else {
        return {};
    }
    return inet_ntop(address.ss_family, bytes, text, sizeof text) != nullptr ? text : "";
}

// `into` must not be empty: recv then returns 0, which reads as Closed.
Received TcpSocket::Receive(std::span<std::uint8_t> into) {
    if (!connected_) return {Received::Kind::Error, 0, ENOTCONN};
    if (tls_) return ReceiveTls(into);
    for (;;) {
        const ssize_t got = recv(fd_, into.data(), into.size(), 0);
        if (got > 0) return {Received::Kind::Data, static_cast<std::size_t>(got), 0};
        if (got == 0) return {Received::Kind::Closed, 0, 0};
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return {};
        return {Received::Kind::Error, 0, errno};
    }
}

Received TcpSocket::ReceiveTls(std::span<std::uint8_t> into) {
    if (!tls_->handshakeDone) return {};
    const int got = SSL_read(tls_->ssl, into.data(), static_cast<int>(into.size()));
    if (got > 0) {
        // If a record holds 16384 bytes and `into` takes 4096, the other 12288 wait in OpenSSL,
        // and the eventfd brings the client back for them.
        SignalPendingTls();
        return {Received::Kind::Data, static_cast<std::size_t>(got), 0};
    }
    const int error = SSL_get_error(tls_->ssl, got);
    const int systemError = errno;
    ERR_clear_error();
    switch (error) {
        // No complete data yet; the client sees Nothing and waits for its next notification.
        case SSL_ERROR_WANT_READ:
        case SSL_ERROR_WANT_WRITE:
            return {};
        case SSL_ERROR_ZERO_RETURN:
            return {Received::Kind::Closed, 0, 0};
        case SSL_ERROR_SYSCALL:
            return {Received::Kind::Error, 0, systemError != 0 ? systemError : EPROTO};
        default:
            return {Received::Kind::Error, 0, EPROTO};
    }
}

// Decrypted bytes that wait inside OpenSSL make no descriptor readable: the eventfd stands in.
void TcpSocket::SignalPendingTls() {
    if (SSL_pending(tls_->ssl) <= 0) return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = write(tls_->pendingFd, &one, sizeof one);
}

void TcpSocket::ShutdownSending() {
    if (!connected_) return;
    // The closing alert has to go out before SHUT_WR, after which nothing more can be sent.
    // Receiving stays possible.
    if (tls_ && tls_->handshakeDone) SSL_shutdown(tls_->ssl);
    shutdown(fd_, SHUT_WR);
}

// Can be called repeatedly. Watches end before their descriptors close, since the system may give
// the same number to the next descriptor opened.
void TcpSocket::CloseDescriptor() {
    if (tls_ && tls_->pendingFd >= 0) events_.Unwatch(tls_->pendingFd);
    tls_.reset();
    if (fd_ < 0) return;
    events_.Unwatch(fd_);
    close(fd_);
    fd_ = -1;
    connected_ = false;
}

}  // namespace dorimo
