#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>

#include "VexoKit/System/DeadlineSocket.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;

/// Two connected non-blocking stream sockets, closed with the object.
struct SocketPair {
    int ends[2] = {-1, -1};
    SocketPair() { EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends), 0); }
    ~SocketPair() {
        closeEnd(0);
        closeEnd(1);
    }
    SocketPair(const SocketPair&) = delete;
    SocketPair& operator=(const SocketPair&) = delete;
    void closeEnd(int index) {
        if (ends[index] >= 0) ::close(ends[index]);
        ends[index] = -1;
    }
};

TEST(DeadlineSocket, MoreThanTheSocketHoldsArrivesWholeWhileThePeerReads) {
    SocketPair pair;
    // Several times what the kernel buffers, so the sender has to wait for the reader again and again.
    std::string payload(4 << 20, '\0');
    for (std::size_t index = 0; index < payload.size(); ++index) payload[index] = static_cast<char>(index * 7 + 3);
    auto received = std::async(std::launch::async, [&] {
        std::string bytes;
        char buffer[65536];
        const auto deadline = DeadlineSocket::Clock::now() + 20s;
        while (bytes.size() < payload.size()) {
            const std::size_t count = DeadlineSocket::receiveSome(pair.ends[1], buffer, sizeof buffer, deadline);
            if (count == 0) break;
            bytes.append(buffer, count);
        }
        return bytes;
    });
    EXPECT_TRUE(DeadlineSocket::sendAll(pair.ends[0], payload, DeadlineSocket::Clock::now() + 20s));
    EXPECT_TRUE(received.get() == payload);
}

TEST(DeadlineSocket, ASilentOrGonePeerEndsEachCallAtItsDeadlineOrAtOnce) {
    {
        SocketPair pair;
        // Nothing to read: the call waits for its deadline, and no longer. A call that missed its
        // deadline would wait at least a minute-long slice of its wait, or for ever.
        char buffer[16];
        auto started = DeadlineSocket::Clock::now();
        EXPECT_EQ(DeadlineSocket::receiveSome(pair.ends[0], buffer, sizeof buffer, started + 200ms), 0u);
        EXPECT_GE(DeadlineSocket::Clock::now() - started, 200ms);
        EXPECT_LT(DeadlineSocket::Clock::now() - started, 30s);

        // A peer that never reads: the send gives up once the kernel's buffer is full and the
        // deadline has passed.
        const std::string payload(16 << 20, 'x');
        started = DeadlineSocket::Clock::now();
        EXPECT_FALSE(DeadlineSocket::sendAll(pair.ends[0], payload, started + 300ms));
        EXPECT_GE(DeadlineSocket::Clock::now() - started, 300ms);
        EXPECT_LT(DeadlineSocket::Clock::now() - started, 30s);
    }
    {
        SocketPair pair;
        ASSERT_EQ(::send(pair.ends[1], "ok\n", 3, MSG_NOSIGNAL), 3);
        pair.closeEnd(1);
        // What was sent before the close is still read; then the close ends the next call at once,
        // long before its two-minute deadline.
        char buffer[16];
        EXPECT_EQ(DeadlineSocket::receiveSome(pair.ends[0], buffer, sizeof buffer, DeadlineSocket::Clock::now() + 10s),
                  3u);
        EXPECT_EQ(std::string(buffer, 3), "ok\n");
        const auto started = DeadlineSocket::Clock::now();
        EXPECT_EQ(DeadlineSocket::receiveSome(pair.ends[0], buffer, sizeof buffer, started + 120s), 0u);
        // A send to the closed peer fails without a SIGPIPE ending the test program.
        EXPECT_FALSE(DeadlineSocket::sendAll(pair.ends[0], "more", started + 120s));
        EXPECT_LT(DeadlineSocket::Clock::now() - started, 30s);
    }
}

}  // namespace
}  // namespace vexo
