#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>

#include "VexoKesraApp/Shell/KesraSingleInstance.hpp"
#include "VexoKitCoreTests/KitTestSupport.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Role = KesraSingleInstance::Role;

/// A connection of the test's own to the instance socket, closed with the object.
class RawPeer {
public:
    explicit RawPeer(const std::filesystem::path& socket) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
        connected_ = ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawPeer() { ::close(fd_); }
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    bool connected() const { return connected_; }
    void send(const std::string& text) const { ASSERT_EQ(::send(fd_, text.data(), text.size(), MSG_NOSIGNAL), ssize_t(text.size())); }
    /// What the instance sent, once it closed the connection; none while it is still open.
    std::optional<std::string> answerOnceClosed() const {
        std::string answer;
        char buffer[64];
        while (true) {
            const ssize_t count = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
            if (count > 0) {
                answer.append(buffer, static_cast<std::size_t>(count));
                continue;
            }
            if (count == 0) return answer;
            return std::nullopt;
        }
    }

private:
    int fd_ = -1;
    bool connected_ = false;
};

/// Runs the event loop until `done` holds or `limit` passes; the longest single turn goes to
/// `longestTurn`.
bool spinUntil(const std::function<bool()>& done, std::chrono::milliseconds limit, Clock::duration* longestTurn = nullptr) {
    const auto deadline = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() >= deadline) return false;
        const auto start = Clock::now();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (longestTurn) *longestTurn = std::max(*longestTurn, Clock::now() - start);
    }
    return true;
}

TEST(KesraSingleInstance, TheSecondInstanceHandsItsReopenToTheFirst) {
    test::TempDir dir;
    const auto folder = dir / "vexokesra";
    KesraSingleInstance first(folder);
    ASSERT_EQ(first.acquire(), Role::primary);
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    int reopens = 0;
    first.serve([&] { ++reopens; });

    KesraSingleInstance second(folder);
    EXPECT_EQ(second.acquire(), Role::secondary);
    auto answered = std::async(std::launch::async, [&] { return second.requestReopen(5s); });
    ASSERT_TRUE(spinUntil([&] { return answered.wait_for(0s) == std::future_status::ready; }, 6s));
    EXPECT_TRUE(answered.get());
    EXPECT_EQ(reopens, 1);
    EXPECT_EQ(first.waitingPeerCount(), 0u);
}

TEST(KesraSingleInstance, AStartAgainstAStoppedInstanceWithAFullBacklogEndsAtItsDeadline) {
    test::TempDir dir;
    const auto folder = dir / "vexokesra";
    // Listening but never taking a connection, as a stopped instance.
    auto stopped = std::make_unique<KesraSingleInstance>(folder);
    ASSERT_EQ(stopped->acquire(), Role::primary);
    std::vector<std::unique_ptr<RawPeer>> queued;
    while (queued.size() < 64) {
        auto peer = std::make_unique<RawPeer>(stopped->socketPath());
        if (!peer->connected()) break;
        queued.push_back(std::move(peer));
    }
    ASSERT_LT(queued.size(), 64u) << "the backlog never filled";
    EXPECT_GE(queued.size(), std::size_t(KesraSingleInstance::backlog));

    KesraSingleInstance late(folder);
    ASSERT_EQ(late.acquire(), Role::secondary);
    const auto start = Clock::now();
    auto answered = std::async(std::launch::async, [&] { return late.requestReopen(400ms); });
    const bool ended = answered.wait_for(5s) == std::future_status::ready;
    if (!ended) stopped.reset();  // a connect held in the kernel lets go once the socket goes
    ASSERT_TRUE(ended) << "the hand-over outlived its deadline";
    EXPECT_FALSE(answered.get());
    EXPECT_GE(Clock::now() - start, 400ms);
}

TEST(KesraSingleInstance, PeersThatDoNotAskNeitherHoldTheMainThreadNorDelayARequest) {
    test::TempDir dir;
    const auto folder = dir / "vexokesra";
    KesraSingleInstance first(folder);
    ASSERT_EQ(first.acquire(), Role::primary);
    int reopens = 0;
    first.serve([&] { ++reopens; });

    // Silent ones, one that asks for something else, one that stops half-way.
    std::vector<std::unique_ptr<RawPeer>> silent;
    for (int index = 0; index < 5; ++index) silent.push_back(std::make_unique<RawPeer>(first.socketPath()));
    RawPeer wrong(first.socketPath());
    wrong.send("quit\n");
    RawPeer partial(first.socketPath());
    partial.send("reo");
    Clock::duration longestTurn{};
    ASSERT_TRUE(spinUntil([&] { return wrong.answerOnceClosed().has_value(); }, 2s, &longestTurn));
    EXPECT_EQ(wrong.answerOnceClosed(), "") << "another request is dropped unanswered";

    KesraSingleInstance second(folder);
    ASSERT_EQ(second.acquire(), Role::secondary);
    const auto asked = Clock::now();
    auto answered = std::async(std::launch::async, [&] { return second.requestReopen(5s); });
    ASSERT_TRUE(spinUntil([&] { return answered.wait_for(0s) == std::future_status::ready; }, 6s, &longestTurn));
    EXPECT_TRUE(answered.get());
    EXPECT_EQ(reopens, 1);
    // Answered well before the silent peers' patience runs out, and no turn of the loop waited on one.
    EXPECT_LT(Clock::now() - asked, KesraSingleInstance::peerPatience);
    EXPECT_LT(longestTurn, 100ms);

    // Once their patience is over, the silent and the unfinished peers are let go unanswered.
    ASSERT_TRUE(spinUntil([&] { return first.waitingPeerCount() == 0; }, 3s));
    EXPECT_EQ(partial.answerOnceClosed(), "");
    for (const auto& peer : silent) EXPECT_EQ(peer->answerOnceClosed(), "");
    EXPECT_EQ(reopens, 1);
}

TEST(KesraSingleInstance, AGoneInstanceLeavesNothingThatBlocksTheNext) {
    test::TempDir dir;
    const auto folder = dir / "vexokesra";
    {
        KesraSingleInstance gone(folder);
        ASSERT_EQ(gone.acquire(), Role::primary);
    }
    // A socket left behind by a killed instance, without anyone listening.
    test::writeFile(folder / "instance.sock", "");
    KesraSingleInstance next(folder);
    EXPECT_EQ(next.acquire(), Role::primary);
    // Nobody answers a request while the lock is free.
    KesraSingleInstance probe(dir / "other");
    EXPECT_FALSE(probe.requestReopen(200ms));
}

TEST(KesraSingleInstance, ARuntimeFolderTooLongForTheSocketLeavesBothStartsWorking) {
    test::TempDir dir;
    // 150 characters, as a runtime folder may be: its socket's path would not fit an address.
    std::string runtime = (dir / "run").string();
    runtime += "/" + std::string(150 - runtime.size() - 1, 'r');
    ASSERT_EQ(runtime.size(), 150u);
    std::filesystem::create_directories(runtime);
    ::chmod(runtime.c_str(), 0700);
    const auto fallback = dir / ("vexokesra-" + std::to_string(::getuid()));

    KesraSingleInstance first(runtime.c_str(), dir.path());
    EXPECT_EQ(first.folder(), fallback);
    ASSERT_TRUE(first.note());
    EXPECT_EQ(*first.note(), "the instance socket's path in " + runtime +
                                 "/vexokesra would be longer than the 107 bytes a socket address holds; using " +
                                 fallback.string());
    ASSERT_EQ(first.acquire(), Role::primary) << first.problem();
    struct stat info {};
    ASSERT_EQ(::stat(fallback.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, ::getuid());
    int reopens = 0;
    first.serve([&] { ++reopens; });

    KesraSingleInstance second(runtime.c_str(), dir.path());
    EXPECT_EQ(second.acquire(), Role::secondary);
    auto answered = std::async(std::launch::async, [&] { return second.requestReopen(5s); });
    ASSERT_TRUE(spinUntil([&] { return answered.wait_for(0s) == std::future_status::ready; }, 6s));
    EXPECT_TRUE(answered.get());
    EXPECT_EQ(reopens, 1);

    // A runtime folder that fits is used as it is, with nothing to note.
    const KesraSingleInstance fitting((dir / "run").c_str(), dir.path());
    EXPECT_EQ(fitting.folder(), dir / "run" / "vexokesra");
    EXPECT_FALSE(fitting.note());
}

TEST(KesraSingleInstance, AFolderWhoseSocketCannotBeMadeHoldsNoLockAndSaysWhy) {
    test::TempDir dir;
    const auto folder = dir / std::string(120, 'f');
    KesraSingleInstance first(folder);
    EXPECT_EQ(first.acquire(), Role::unavailable);
    EXPECT_EQ(first.problem(), "the instance socket's path " + (folder / "instance.sock").string() +
                                   " is longer than the 107 bytes a socket address holds");
    // No lock is kept that would send the next start to an instance that cannot answer.
    KesraSingleInstance second(folder);
    EXPECT_EQ(second.acquire(), Role::unavailable);
}

TEST(KesraSingleInstance, AFolderOthersCanEnterIsNotUsed) {
    test::TempDir dir;
    const auto folder = dir / "vexokesra";
    std::filesystem::create_directories(folder);
    ::chmod(folder.c_str(), 0755);
    KesraSingleInstance instance(folder);
    EXPECT_EQ(instance.acquire(), Role::unavailable);
    EXPECT_EQ(instance.listeningDescriptor(), -1);
    EXPECT_EQ(instance.problem(), folder.string() + " is not a private folder");
}

}  // namespace
}  // namespace vexo
