/*
 * Runs a real socket and event loop against a listener on the loopback address, and tests the
 * loop's timers, posted calls and descriptor watches by themselves. The socket reports through
 * Client, which stores what it hears, and RunUntil turns the loop until a stored value meets the
 * test's condition or time runs out. Connecting and securing report their end from within the
 * loop, so a test must run it before it looks. The peer's side uses plain blocking calls on the
 * accepted descriptor.
 */
#include "platform/TcpSocket.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/EventLoop.h"
#include "support/LoopbackListener.h"

namespace dorimo {
namespace {

using namespace std::chrono_literals;

using Listener = testing::LoopbackListener;

struct Client : SocketClient {
    // Empty means nothing was reported yet. A value without an error means success, so the two
    // states stay apart.
    std::optional<std::error_code> connected;
    std::optional<std::error_code> secured;
    std::string received;
    bool closed = false;
    int writable = 0;
    // The callback for readable data goes through this pointer, so it has to be set before the
    // loop runs with a connection that can receive.
    StreamSocket* socket = nullptr;

    void OnSocketConnected(std::error_code error) override { connected = error; }
    void OnSocketWritable() override { ++writable; }
    void OnSocketSecured(std::error_code error) override { secured = error; }
    void OnSocketReadable() override {
        // Kept small on purpose: the 37 byte greeting takes at least six reads. One read is made
        // per call, so the loop must call again while bytes remain.
        std::uint8_t buffer[7];
        const Received got = socket->Receive(buffer);
        if (got.kind == Received::Kind::Data) received.append(buffer, buffer + got.count);
        if (got.kind == Received::Kind::Closed) closed = true;
    }
};

// A view without a copy; the text must outlive the use of the span.
std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

class TcpSocketTest : public ::testing::Test {
  protected:
    // The order counts: the socket is built with references to the loop and the client, so it
    // comes after them and is destroyed before them.
    EventLoop loop;
    Client client;
    TcpSocket socket{loop, client};
    void SetUp() override { client.socket = &socket; }
    // The limit keeps a test from hanging when a report never comes; the call then returns false.
    bool RunUntil(const std::function<bool()>& done,
                  EventLoop::Clock::duration limit = std::chrono::seconds(20)) {
        return loop.RunUntil(done, EventLoop::Clock::now() + limit);
    }
};

TEST_F(TcpSocketTest, ConnectsByNameAndCarriesBytesBothWaysInReadsOfAnySize) {
    Listener listener;
    socket.Connect("localhost", listener.port());
    EXPECT_FALSE(client.connected) << "the connect ends in the loop, not in the call";
    ASSERT_TRUE(RunUntil([&] { return client.connected.has_value(); }));
    EXPECT_FALSE(*client.connected);
    const int server = listener.Accept();  // the kernel has completed it already
    ASSERT_GE(server, 0);

    const std::string greeting = "220 a greeting longer than one read\r\n";
    ASSERT_EQ(write(server, greeting.data(), greeting.size()),
              static_cast<ssize_t>(greeting.size()));
    ASSERT_TRUE(RunUntil([&] { return client.received.size() == greeting.size(); }));
    EXPECT_EQ(client.received, greeting);

    EXPECT_EQ(socket.LocalAddress(), "127.0.0.1");

    // More than the socket buffers hold while nobody reads: Send takes a part and returns, and
    // the client hears when it can go on.
    const std::string big(32 << 20, 'x');
    std::span<const std::uint8_t> left = Bytes(big);
    // Sends until a call takes nothing. At 32 MiB that point comes before the end of the data, as
    // nobody reads at the other side.
    for (Sent sent; (sent = socket.Send(left)).count > 0;) left = left.subspan(sent.count);
    ASSERT_FALSE(left.empty());
    // A full buffer is no error: the count is 0 and the error is 0 too.
    EXPECT_EQ(socket.Send(left).error, 0);
    socket.NotifyWhenWritable();
    EXPECT_FALSE(RunUntil([&] { return client.writable > 0; }, 100ms)) << "nobody reads yet";
    std::string arrived;
    std::thread reader([&] {
        char buffer[65536];
        for (ssize_t n; (n = read(server, buffer, sizeof buffer)) > 0;) arrived.append(buffer, n);
    });
    while (!left.empty()) {
        ASSERT_TRUE(RunUntil([&] { return client.writable > 0; }));
        // Cleared before sending, so the next wait needs a fresh report and cannot pass on an old
        // one.
        client.writable = 0;
        for (Sent sent; !left.empty() && (sent = socket.Send(left)).count > 0;) {
            left = left.subspan(sent.count);
        }
        // Asked for again only while something is left to send.
        if (!left.empty()) socket.NotifyWhenWritable();
    }
    // The reader's loop ends when its read returns 0, which needs the end of our data. Joining
    // before this line would wait forever.
    socket.ShutdownSending();
    reader.join();
    EXPECT_EQ(arrived.size(), big.size());

    close(server);
    ASSERT_TRUE(RunUntil([&] { return client.closed; }));
}

TEST_F(TcpSocketTest, ARefusedConnectIsReportedFromTheLoop) {
    std::uint16_t port = 0;
    {
        // The listener lives just long enough to yield a port number that nobody listens on
        // afterwards.
        Listener listener;
        port = listener.port();
    }
    socket.Connect("127.0.0.1", port);
    ASSERT_TRUE(RunUntil([&] { return client.connected.has_value(); }));
    EXPECT_EQ(*client.connected, std::errc::connection_refused);
    EXPECT_NE(socket.Send(Bytes("x")).error, 0);
    EXPECT_EQ(socket.LocalAddress(), "");
}

// A peer that answers the TLS handshake with plain text: the handshake fails, reported from the
// loop, and nothing is sent in the clear afterwards.
TEST_F(TcpSocketTest, AHandshakeWithAPlainPeerFails) {
    Listener listener;
    socket.Connect("127.0.0.1", listener.port());
    ASSERT_TRUE(RunUntil([&] { return client.connected.has_value(); }));
    const int server = listener.Accept();
    socket.StartTls("127.0.0.1");
    EXPECT_FALSE(client.secured);
    const std::string plain = "220 this is not TLS\r\n";
    ASSERT_EQ(write(server, plain.data(), plain.size()), static_cast<ssize_t>(plain.size()));
    ASSERT_TRUE(RunUntil([&] { return client.secured.has_value(); }));
    // True means the error code holds an error, so the handshake was reported as failed.
    EXPECT_TRUE(*client.secured);
    EXPECT_NE(socket.Send(Bytes("MAIL FROM:<a@b>\r\n")).error, 0);
    close(server);
}

TEST(TcpSocket, CanGoWhileItsNameIsLookedUp) {
    EventLoop loop;
    Client client;
    {
        // The socket is destroyed while its lookup is still under way.
        TcpSocket socket(loop, client);
        socket.Connect("localhost", 9);
    }
    // The condition is never true, so the loop runs the full 50 ms and gives a late lookup result
    // time to arrive. It must not reach the client.
    loop.RunUntil([] { return false; }, EventLoop::Clock::now() + 50ms);
    EXPECT_FALSE(client.connected);
}

struct CountingTimers : TimerClient {
    std::vector<int> fired;
    std::function<void(int)> then;
    void OnTimer(int timerId) override {
        fired.push_back(timerId);
        if (then) then(timerId);
    }
};

TEST(EventLoop, RunsTimersInTimeOrderAndPostedCallsAfterTheHandler) {
    EventLoop loop;
    CountingTimers timers;
    std::vector<std::string> order;
    timers.then = [&](int id) {
        // Timers repeat, so each is killed at its first firing to appear in the order once.
        loop.KillTimer(timers, id);
        order.push_back("timer " + std::to_string(id));
        // Posted at about 10 ms, it runs after this handler has returned and before timer 2 is due
        // at 30 ms.
        if (id == 1) loop.Post([&] { order.push_back("posted"); });
    };
    loop.SetTimer(timers, 2, 30);
    loop.SetTimer(timers, 1, 10);
    loop.SetTimer(timers, 3, 1000);
    loop.KillTimer(timers, 3);
    ASSERT_TRUE(loop.RunUntil([&] { return order.size() == 3; }, EventLoop::Clock::now() + 10s));
    EXPECT_EQ(order, (std::vector<std::string>{"timer 1", "posted", "timer 2"}));
}

// A descriptor watched both ways hears both, in one round; an empty callback ends one direction.
TEST(EventLoop, RunsBothWatchesOfADescriptorAndEndsOneOnAnEmptyCallback) {
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    // This byte is never read, so the descriptor stays readable and the callback runs again in the
    // second round.
    ASSERT_EQ(write(fds[1], "x", 1), 1);
    EventLoop loop;
    int readable = 0;
    int writable = 0;
    loop.WatchReadable(fds[0], [&] { ++readable; });
    loop.WatchWritable(fds[0], [&] {
        ++writable;
        // Ends the watch from inside its own callback, so the loop has to cope with the callback
        // being replaced while it runs.
        loop.WatchWritable(fds[0], {});
    });
    loop.RunPending();
    EXPECT_EQ(readable, 1);
    EXPECT_EQ(writable, 1);
    loop.RunPending();
    EXPECT_EQ(readable, 2);
    EXPECT_EQ(writable, 1) << "the writable watch has ended";
    loop.WatchReadable(fds[0], {});
    loop.RunPending();
    EXPECT_EQ(readable, 2);
    close(fds[0]);
    close(fds[1]);
}

}  // namespace
}  // namespace dorimo
