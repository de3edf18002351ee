#include "support/ScriptedSocket.h"

#include <algorithm>
#include <cstring>

#include "support/ScriptedHost.h"

namespace dorimo {

void ScriptedPeer::Accept() {
    host_.PostSocketEvent([this] {
        if (client_ == nullptr) return;
        connected_ = true;
        client_->OnSocketConnected({});
    });
}

void ScriptedPeer::Refuse(std::errc error) {
    host_.PostSocketEvent([this, error] {
        if (client_ != nullptr) client_->OnSocketConnected(std::make_error_code(error));
    });
}

void ScriptedPeer::CompleteTls(std::error_code error) {
    host_.PostSocketEvent([this, error] {
        if (client_ == nullptr) return;
        secured_ = !error;
        client_->OnSocketSecured(error);
    });
}

void ScriptedPeer::Send(std::string_view bytes) {
    waiting_ += bytes;
    PostReadable();
}

void ScriptedPeer::Close() {
    closing_ = true;
    PostReadable();
}

void ScriptedPeer::Fail(int error) {
    failure_ = error;
    PostReadable();
}

// Like a level-triggered notification: after a handler has read, it comes again while there is
// more to read.
void ScriptedPeer::PostReadable() {
    host_.PostSocketEvent([this] {
        if (client_ == nullptr || !connected_) return;
        const std::size_t before = waiting_.size();
        const bool pending = before > 0 || closing_ || failure_ != 0;
        if (!pending) return;
        client_->OnSocketReadable();
        if (client_ != nullptr && (waiting_.size() < before) &&
            (!waiting_.empty() || closing_ || failure_ != 0)) {
            PostReadable();
        }
    });
}

void ScriptedSocket::Connect(const std::string& host, std::uint16_t port) {
    peer_->connectHost_ = host;
    peer_->port_ = port;
    peer_->connectStarted_ = true;
}

bool ScriptedSocket::Send(std::span<const std::uint8_t> bytes) {
    if (!peer_->connected_ || peer_->sendsFail_) return false;
    peer_->received_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return true;
}

Received ScriptedSocket::Receive(std::span<std::uint8_t> into) {
    ScriptedPeer& peer = *peer_;
    if (!peer.connected_) return {Received::Kind::Error, 0, ENOTCONN};
    if (!peer.waiting_.empty()) {
        const std::size_t count = std::min(into.size(), peer.waiting_.size());
        std::memcpy(into.data(), peer.waiting_.data(), count);
        peer.waiting_.erase(0, count);
        return {Received::Kind::Data, count, 0};
    }
    if (peer.failure_ != 0) return {Received::Kind::Error, 0, std::exchange(peer.failure_, 0)};
    if (peer.closing_) return {Received::Kind::Closed, 0, 0};
    return {};
}

}  // namespace dorimo
