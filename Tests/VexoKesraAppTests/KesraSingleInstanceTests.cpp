#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>

#include "Support/ChildProcess.hpp"
#include "VexoKesraApp/Shell/KesraSingleInstance.hpp"
#include "VexoKit/Utilities/ExclusiveFileLock.hpp"
#include "VexoKitCoreTests/KitTestSupport.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Role = KesraSingleInstance::Role;

/// The writer lock's file in the test's own data folder.
std::filesystem::path writerLock(const test::TempDir& dir) {
    return dir / "data" / "VexoKesra" / "instance.lock";
}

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
    KesraSingleInstance first(folder, writerLock(dir));
    ASSERT_EQ(first.acquire(), Role::primary);
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    int reopens = 0;
    first.serve([&] { ++reopens; });

    // The first holds the writer lock too; the second hands its request over all the same.
    EXPECT_EQ(ExclusiveFileLock(writerLock(dir)).state(), ExclusiveFileLock::State::busy);
    KesraSingleInstance second(folder, writerLock(dir));
    EXPECT_EQ(second.acquire(), Role::secondary);
    auto answered = std::async(std::launch::async, [&] { return second.requestReopen(60s); });
    ASSERT_TRUE(spinUntil([&] { return answered.wait_for(0s) == std::future_status::ready; }, 90s));
    EXPECT_TRUE(answered.get());
    EXPECT_EQ(reopens, 1);
    EXPECT_EQ(first.waitingPeerCount(), 0u);
}

TEST(KesraSingleInstance, AStartAgainstAStoppedInstanceWithAFullBacklogEndsAtItsDeadline) {
    test::TempDir dir;
    const auto folder = dir / "vexokesra";
    // Listening but never taking a connection, as a stopped instance.
    auto stopped = std::make_unique<KesraSingleInstance>(folder, writerLock(dir));
    ASSERT_EQ(stopped->acquire(), Role::primary);
    std::vector<std::unique_ptr<RawPeer>> queued;
    while (queued.size() < 64) {
        auto peer = std::make_unique<RawPeer>(stopped->socketPath());
        if (!peer->connected()) break;
        queued.push_back(std::move(peer));
    }
    ASSERT_LT(queued.size(), 64u) << "the backlog never filled";
    EXPECT_GE(queued.size(), std::size_t(KesraSingleInstance::backlog));

    KesraSingleInstance late(folder, writerLock(dir));
    ASSERT_EQ(late.acquire(), Role::secondary);
    const auto start = Clock::now();
    auto answered = std::async(std::launch::async, [&] { return late.requestReopen(400ms); });
    const bool ended = answered.wait_for(30s) == std::future_status::ready;
    if (!ended) stopped.reset();  // a connect held in the kernel lets go once the socket goes
    ASSERT_TRUE(ended) << "the hand-over outlived its deadline";
    EXPECT_FALSE(answered.get());
    EXPECT_GE(Clock::now() - start, 400ms);
}

/// A primary instance in a folder of the test's own that serves reopen requests (counting them)
/// with `patience`, and peers of the test's own that never finish one: five silent ones and one
/// that stops half-way.
struct InstanceWithIdlePeers {
    explicit InstanceWithIdlePeers(std::chrono::milliseconds patience) {
        primary = first.acquire() == Role::primary;
        first.serve([this] { ++reopens; }, patience);
        for (int index = 0; index < 6; ++index) idle.push_back(std::make_unique<RawPeer>(first.socketPath()));
        idle.back()->send("reo");
    }

    test::TempDir dir;
    std::filesystem::path folder = dir / "vexokesra";
    KesraSingleInstance first{folder, writerLock(dir)};
    bool primary = false;
    int reopens = 0;
    std::vector<std::unique_ptr<RawPeer>> idle;
};

TEST(KesraSingleInstance, PeersThatDoNotAskNeitherHoldTheMainThreadNorDelayARequest) {
    // A patience longer than the test: an instance that waited on an idle peer would answer
    // nothing before it ran out.
    InstanceWithIdlePeers served(10min);
    ASSERT_TRUE(served.primary);
    // And one that asks for something else.
    RawPeer wrong(served.first.socketPath());
    wrong.send("quit\n");
    Clock::duration longestTurn{};
    ASSERT_TRUE(spinUntil([&] { return wrong.answerOnceClosed().has_value(); }, 30s, &longestTurn));
    EXPECT_EQ(wrong.answerOnceClosed(), "") << "another request is dropped unanswered";

    KesraSingleInstance second(served.folder, writerLock(served.dir));
    ASSERT_EQ(second.acquire(), Role::secondary);
    auto answered = std::async(std::launch::async, [&] { return second.requestReopen(60s); });
    ASSERT_TRUE(spinUntil([&] { return answered.wait_for(0s) == std::future_status::ready; }, 90s, &longestTurn));
    EXPECT_TRUE(answered.get());
    EXPECT_EQ(served.reopens, 1);
    // Answered while the idle peers are all still waiting, and no turn of the loop waited on one
    // (a turn that did would last until its patience ran out).
    EXPECT_EQ(served.first.waitingPeerCount(), served.idle.size());
    EXPECT_LT(longestTurn, 1min);
    for (const auto& peer : served.idle) EXPECT_FALSE(peer->answerOnceClosed());
}

TEST(KesraSingleInstance, PeersThatDoNotFinishARequestAreLetGoUnansweredOnceTheirPatienceIsOver) {
    InstanceWithIdlePeers served(KesraSingleInstance::peerPatience);
    ASSERT_TRUE(served.primary);
    ASSERT_TRUE(spinUntil(
        [&] {
            return std::all_of(served.idle.begin(), served.idle.end(),
                               [](const auto& peer) { return peer->answerOnceClosed().has_value(); });
        },
        30s));
    for (const auto& peer : served.idle) EXPECT_EQ(peer->answerOnceClosed(), "");
    EXPECT_EQ(served.first.waitingPeerCount(), 0u);
    EXPECT_EQ(served.reopens, 0);
}

TEST(KesraSingleInstance, AGoneInstanceLeavesNothingThatBlocksTheNext) {
    test::TempDir dir;
    const auto folder = dir / "vexokesra";
    {
        KesraSingleInstance gone(folder, writerLock(dir));
        ASSERT_EQ(gone.acquire(), Role::primary);
    }
    // A socket left behind by a killed instance, without anyone listening.
    test::writeFile(folder / "instance.sock", "");
    KesraSingleInstance next(folder, writerLock(dir));
    EXPECT_EQ(next.acquire(), Role::primary);
    // Nobody answers a request while the lock is free.
    KesraSingleInstance probe(dir / "other", writerLock(dir));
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

    KesraSingleInstance first(runtime.c_str(), dir.path(), writerLock(dir));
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

    KesraSingleInstance second(runtime.c_str(), dir.path(), writerLock(dir));
    EXPECT_EQ(second.acquire(), Role::secondary);
    auto answered = std::async(std::launch::async, [&] { return second.requestReopen(60s); });
    ASSERT_TRUE(spinUntil([&] { return answered.wait_for(0s) == std::future_status::ready; }, 90s));
    EXPECT_TRUE(answered.get());
    EXPECT_EQ(reopens, 1);

    // A runtime folder that fits is used as it is, with nothing to note.
    const KesraSingleInstance fitting((dir / "run").c_str(), dir.path(), writerLock(dir));
    EXPECT_EQ(fitting.folder(), dir / "run" / "vexokesra");
    EXPECT_FALSE(fitting.note());
}

TEST(KesraSingleInstance, AFolderWhoseSocketCannotBeMadeHoldsNoInstanceLockAndSaysWhy) {
    test::TempDir dir;
    const auto folder = dir / std::string(120, 'f');
    KesraSingleInstance first(folder, writerLock(dir));
    EXPECT_EQ(first.acquire(), Role::unavailable);
    EXPECT_EQ(first.problem(), "the instance socket's path " + (folder / "instance.sock").string() +
                                   " is longer than the 107 bytes a socket address holds");
    // No instance lock is kept that would send the next start to an instance that cannot answer:
    // the next start is refused for the writer lock the first holds, not sent to wait for it.
    KesraSingleInstance second(folder, writerLock(dir));
    EXPECT_EQ(second.acquire(), Role::refused);
    EXPECT_EQ(second.problem(), first.problem());
}

TEST(KesraSingleInstance, EachFailedCheckOfTheFolderIsNamed) {
    const std::filesystem::path folder = "/run/user/1000/vexokesra";
    const auto entry = [](mode_t mode, uid_t owner) {
        struct stat info {};
        info.st_mode = mode;
        info.st_uid = owner;
        return info;
    };
    struct Case {
        struct stat info;
        std::string problem;
    };
    const std::vector<Case> cases = {
        {entry(S_IFDIR | 0700, 1000), ""},
        {entry(S_IFDIR | 0755, 1000), "/run/user/1000/vexokesra is not a private folder: mode 0755, expected 0700"},
        {entry(S_IFDIR | 0710, 1000), "/run/user/1000/vexokesra is not a private folder: mode 0710, expected 0700"},
        {entry(S_IFDIR | 01777, 1000), "/run/user/1000/vexokesra is not a private folder: mode 1777, expected 0700"},
        {entry(S_IFDIR | 0700, 1001),
         "/run/user/1000/vexokesra is not a private folder: owned by uid 1001, expected 1000"},
        // Several failed checks: the first is named.
        {entry(S_IFDIR | 0777, 0), "/run/user/1000/vexokesra is not a private folder: owned by uid 0, expected 1000"},
        {entry(S_IFLNK | 0777, 1000), "/run/user/1000/vexokesra is not a private folder: it is a symbolic link"},
        {entry(S_IFREG | 0600, 1000), "/run/user/1000/vexokesra is not a private folder: it is not a folder"},
        {entry(S_IFSOCK | 0700, 1000), "/run/user/1000/vexokesra is not a private folder: it is not a folder"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KesraSingleInstance::folderProblem(folder, c.info, 1000), c.problem) << c.problem;
    }
}

TEST(KesraSingleInstance, AFolderThatFailsItsCheckIsNotUsedNorFollowed) {
    // What stands at the instance folder's path; each start there runs without the hand-over.
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path& folder, const std::filesystem::path& elsewhere)> place;
        const char* problem;
    };
    const std::vector<Case> cases = {
        {"a folder others can enter",
         [](const auto& folder, const auto&) {
             std::filesystem::create_directories(folder);
             ::chmod(folder.c_str(), 0755);
         },
         " is not a private folder: mode 0755, expected 0700"},
        {"a link to a private folder",
         [](const auto& folder, const auto& elsewhere) {
             std::filesystem::create_directories(elsewhere);
             ::chmod(elsewhere.c_str(), 0700);
             std::filesystem::create_directory_symlink(elsewhere, folder);
         },
         " is not a private folder: it is a symbolic link"},
        {"a file", [](const auto& folder, const auto&) { test::writeFile(folder, ""); },
         " is not a private folder: it is not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const auto folder = dir / "vexokesra";
        c.place(folder, dir / "elsewhere");
        KesraSingleInstance instance(folder, writerLock(dir));
        EXPECT_EQ(instance.acquire(), Role::unavailable);
        EXPECT_EQ(instance.listeningDescriptor(), -1);
        EXPECT_EQ(instance.problem(), folder.string() + c.problem);
        // Nothing was made through the link, or anywhere but the writer lock.
        EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere" / "instance.lock"));
        EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere" / "instance.sock"));
    }

    if (!test::canChangeUser()) GTEST_SKIP() << "needs root to give a folder to another user";
    test::TempDir dir;
    const auto folder = dir / "vexokesra";
    std::filesystem::create_directories(folder);
    ::chmod(folder.c_str(), 0700);
    ASSERT_EQ(::chown(folder.c_str(), test::nobodyUser, test::nobodyUser), 0);
    KesraSingleInstance instance(folder, writerLock(dir));
    EXPECT_EQ(instance.acquire(), Role::unavailable);
    EXPECT_EQ(instance.problem(), folder.string() + " is not a private folder: owned by uid " +
                                      std::to_string(test::nobodyUser) + ", expected " + std::to_string(::getuid()));
}

TEST(KesraSingleInstance, WithoutTheHandOverStillOneInstanceWritesTheFiles) {
    test::TempDir dir;
    const auto folder = dir / "vexokesra";
    std::filesystem::create_directories(folder);
    ::chmod(folder.c_str(), 0755);
    const std::string problem = folder.string() + " is not a private folder: mode 0755, expected 0700";
    {
        KesraSingleInstance first(folder, writerLock(dir));
        ASSERT_EQ(first.acquire(), Role::unavailable);
        EXPECT_EQ(first.problem(), problem);
        EXPECT_EQ(first.writerLockProblem(), "");

        // A second start cannot hand its request over and must not write beside the first.
        KesraSingleInstance second(folder, writerLock(dir));
        EXPECT_EQ(second.acquire(), Role::refused);
        EXPECT_EQ(second.problem(), problem);

        // Nor may a start whose own instance folder is fine (the folder mended meanwhile, or
        // another runtime folder): the instance that writes does not listen.
        KesraSingleInstance mended(dir / "mended", writerLock(dir));
        EXPECT_EQ(mended.acquire(), Role::refused);
        EXPECT_EQ(mended.problem(), "it does not listen in " + (dir / "mended").string());
        EXPECT_EQ(mended.listeningDescriptor(), -1);
        EXPECT_FALSE(std::filesystem::exists(dir / "mended" / "instance.sock"));
        // ... and leaves no instance lock behind that would send the next start to it.
        KesraSingleInstance next(dir / "mended", writerLock(dir));
        EXPECT_EQ(next.acquire(), Role::refused);
    }
    // Once the first has gone, the next start writes.
    KesraSingleInstance later(folder, writerLock(dir));
    EXPECT_EQ(later.acquire(), Role::unavailable);
}

TEST(KesraSingleInstance, AWriterLockThatCannotBeTakenIsSaidAndTheStartRuns) {
    test::TempDir dir;
    // A link in the lock's place is not followed.
    test::writeFile(dir / "elsewhere.txt", "");
    std::filesystem::create_directories(writerLock(dir).parent_path());
    std::filesystem::create_symlink(dir / "elsewhere.txt", writerLock(dir));
    KesraSingleInstance instance(dir / "vexokesra", writerLock(dir));
    EXPECT_EQ(instance.acquire(), Role::primary);
    EXPECT_EQ(instance.writerLockProblem(),
              "cannot lock " + writerLock(dir).string() + " (Too many levels of symbolic links)");
}

}  // namespace
}  // namespace vexo
