/*
 * Joins the socket that the logic holds to a peer that the test plays, with both working on the
 * peer's state. The test's calls on the peer mostly change that state and post an event to the
 * host, so the client hears of them when DeliverPosted runs and not within the call. Connect only
 * notes the target; the connection stands once an event from Accept has been delivered, and until
 * then Send and Receive give ENOTCONN.
 */
#include "support/ScriptedSocket.h"

#include <algorithm>
#include <cstring>

#include "support/ScriptedHost.h"

namespace dorimo {

void ScriptedPeer::Accept() {
    host_.PostSocketEvent([this] {
        // Checked on delivery and not on posting, since the client may have gone in between.
        if (client_ == nullptr) return;
        // Set before the callback, so that the client can send from within it.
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
        // Taken before the callback, so bytes the client sends in answer to it are not counted.
        sentBeforeTls_ = received_.size();
        client_->OnSocketSecured(error);
    });
}

void ScriptedPeer::Send(std::string_view bytes) {
    waiting_ += bytes;
    PostReadable();
}

void ScriptedPeer::OpenWindow(std::size_t bytes) {
    // SIZE_MAX stands for a window without limit and is left alone, as adding to it would wrap
    // round to a small number.
    window_ = window_ == SIZE_MAX ? SIZE_MAX : window_ + bytes;
    if (wantsWritable_) PostWritable();
}

// A notification for each wait that the program asked for, once there is room.
void ScriptedPeer::PostWritable() {
    host_.PostSocketEvent([this] {
        // One wait may have several events queued, from NotifyWhenWritable and OpenWindow; the
        // first to get through clears the flag and the others do nothing.
        if (client_ == nullptr || !connected_ || !wantsWritable_ || window_ == 0) return;
        // Cleared before the callback, which may ask for the next wait itself.
        wantsWritable_ = false;
        client_->OnSocketWritable();
    });
}

void ScriptedPeer::Close() {
    // Bytes still waiting are not lost, because Receive hands them out before it reports the
    // close.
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
        // Posted again only if the handler took something. Of 10 waiting bytes a read of 4 leaves
        // 6 and brings another event; a handler that reads nothing gets no repeat, which would
        // otherwise go on with each delivery. Reading the last bytes before a close also brings
        // one more, for the close itself.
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

Sent ScriptedSocket::Send(std::span<const std::uint8_t> bytes) {
    ScriptedPeer& peer = *peer_;
    if (!peer.connected_) return {0, ENOTCONN};
    if (peer.sendsFail_) return {0, EPIPE};
    // With a window of 4, a send of 10 bytes takes 4 and closes the window; the next send takes 0
    // without an error, and the client has to wait for OnSocketWritable.
    const std::size_t count = std::min(bytes.size(), peer.window_);
    if (peer.window_ != SIZE_MAX) peer.window_ -= count;
    peer.received_.append(reinterpret_cast<const char*>(bytes.data()), count);
    return {count, 0};
}

void ScriptedSocket::NotifyWhenWritable() {
    peer_->wantsWritable_ = true;
    // With room already there, no OpenWindow call may follow, so the event is posted here.
    if (peer_->window_ > 0) peer_->PostWritable();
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
    // Handed out once and cleared, so a later Receive goes on to the check for a close.
    if (peer.failure_ != 0) return {Received::Kind::Error, 0, std::exchange(peer.failure_, 0)};
    if (peer.closing_) return {Received::Kind::Closed, 0, 0};
    return {};
}

}  // namespace dorimo
