#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <QPointer>
#include <QSocketNotifier>

#include "VexoKit/Utilities/ExclusiveFileLock.hpp"

namespace vexo {

/// One running application per user. The running instance holds a lock file for its whole life
/// and listens on a local socket beside it, both in a private folder of the user's
/// (`$XDG_RUNTIME_DIR/vexokesra`, else `/tmp/vexokesra-<uid>`, mode 0700 and owned by the user;
/// also the latter when the socket's path under the former would not fit a socket address).
/// A second start finds the lock taken, hands its reopen request over the socket and ends. The
/// kernel drops the lock of a killed instance, so its stale socket never blocks the next start:
/// whoever takes the lock replaces the socket.
///
/// Whatever becomes of the instance folder, at most one instance of the user's writes the
/// application's files: the one that runs also holds the writer lock in the product's data
/// folder (`AppDirectories::productWriterLock`), which is the user's own. A start that finds the
/// instance folder unusable (or its socket not made) still runs, without the hand-over, when the
/// writer lock is free; when another instance holds it, the start is refused and ends. A second
/// start that hands its request over never touches the writer lock.
///
/// Neither side ever waits on the other beyond its own deadline: a second start connects without
/// blocking (a stopped instance whose backlog is full cannot hold it in the kernel), and the
/// running instance takes connections and reads requests on its event loop as they arrive.
class KesraSingleInstance {
public:
    enum class Role {
        /// This process is the one instance: it listens for reopen requests and holds the writer
        /// lock.
        primary,
        /// Another instance runs: hand it the reopen request.
        secondary,
        /// The private folder could not be made safe, or its socket not made: run without the
        /// hand-over (`problem` says why), holding the writer lock (unless `writerLockProblem`
        /// says why not). No instance lock is held then.
        unavailable,
        /// Another instance writes the application's files, and this start cannot hand it the
        /// reopen request (`problem` says why): end without touching those files.
        refused,
    };

    /// The request a second start sends, and the running instance's answer.
    static constexpr const char* reopenRequest = "reopen\n";
    static constexpr const char* acknowledgement = "ok\n";
    /// Connections the socket queues before the running instance takes them.
    static constexpr int backlog = 8;
    /// How long the running instance keeps a connection that has not sent its whole request.
    static constexpr std::chrono::milliseconds peerPatience{500};

    /// The user's folders as above.
    KesraSingleInstance();
    /// `folder` as the instance folder, `writerLock` as the writer lock's file.
    KesraSingleInstance(std::filesystem::path folder, std::filesystem::path writerLock);
    /// The user's instance folder as above, for `runtimeDirectory` (the value of $XDG_RUNTIME_DIR,
    /// or null) and with `temporaryDirectory` in place of "/tmp"; `writerLock` as the writer lock.
    KesraSingleInstance(const char* runtimeDirectory, const std::filesystem::path& temporaryDirectory,
                        std::filesystem::path writerLock);
    ~KesraSingleInstance();
    KesraSingleInstance(const KesraSingleInstance&) = delete;
    KesraSingleInstance& operator=(const KesraSingleInstance&) = delete;

    /// What keeps `folder`, whose own entry (not followed) `info` describes, from being the
    /// instance folder of `user`: the first failed check of a symbolic link ("… is not a private
    /// folder: it is a symbolic link"), anything but a folder ("… it is not a folder"), another
    /// owner ("… owned by uid 1001, expected 1000") and access for others ("… mode 0755, expected
    /// 0700"). Empty when it passes them all.
    static std::string folderProblem(const std::filesystem::path& folder, const struct stat& info, uid_t user);

    /// Takes the instance lock, or finds another instance holding it; then, unless the request can
    /// be handed over, the writer lock. Once: later calls return the same role.
    Role acquire();
    Role role() const { return role_; }
    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path socketPath() const { return folder_ / "instance.sock"; }
    /// Why the runtime folder was passed over for one under the temporary folder, when it was.
    const std::optional<std::string>& note() const { return note_; }
    /// Why the role is `unavailable` or `refused`, naming the path concerned; empty otherwise.
    const std::string& problem() const { return problem_; }
    /// Why the writer lock could not be taken, when that failed for another reason than another
    /// holder (the start then runs without it); empty otherwise.
    const std::string& writerLockProblem() const { return writerLockProblem_; }

    /// A secondary's hand-over: connects (retrying while the running instance is still starting
    /// or its backlog is full), sends the request and waits for the acknowledgement, all within
    /// `timeout`. True when the running instance took the request.
    bool requestReopen(std::chrono::milliseconds timeout) const;

    /// The listening socket of a primary (non-blocking), or -1.
    int listeningDescriptor() const { return listenFd_; }
    /// A primary's answer to reopen requests, on the calling thread's event loop (the main
    /// thread's): waiting connections are taken as they come and read as their bytes arrive; a
    /// whole request runs `onReopen` and is then acknowledged. A connection that sends anything
    /// else, closes, or is still incomplete after `patience` is dropped unanswered. Nothing here
    /// waits on a peer.
    void serve(std::function<void()> onReopen, std::chrono::milliseconds patience = peerPatience);
    /// Connections taken and not answered yet.
    std::size_t waitingPeerCount() const { return peers_.size(); }

private:
    struct Peer {
        int fd = -1;
        std::string received;
        QPointer<QSocketNotifier> notifier;
    };

    /// The folder for `runtimeDirectory` as the class comment says; `note` says why the runtime
    /// folder was passed over, when it was for its length.
    static std::filesystem::path chooseFolder(const char* runtimeDirectory,
                                              const std::filesystem::path& temporaryDirectory,
                                              std::optional<std::string>& note);
    /// Empty when the folder is ready; otherwise what is wrong with it.
    std::string prepareFolder() const;
    /// Role `unavailable` for `problem`, with the instance lock (if taken) let go.
    void fail(std::string problem);
    /// The role once the writer lock is taken, or found taken by another instance.
    Role takeWriterLock();
    /// Stops listening and lets the instance lock go.
    void stopListening();
    void acceptWaiting();
    void readFrom(std::uint64_t peer);
    void drop(std::uint64_t peer);

    std::optional<std::string> note_;
    std::filesystem::path folder_;
    std::filesystem::path writerLockFile_;
    std::string problem_;
    std::string writerLockProblem_;
    Role role_ = Role::unavailable;
    bool acquired_ = false;
    std::optional<ExclusiveFileLock> lock_;
    std::optional<ExclusiveFileLock> writerLock_;
    int listenFd_ = -1;
    std::function<void()> onReopen_;
    std::chrono::milliseconds patience_ = peerPatience;
    // Children of the application object, so none outlives it.
    QPointer<QSocketNotifier> listenNotifier_;
    std::map<std::uint64_t, Peer> peers_;
    std::uint64_t nextPeer_ = 0;
};

}  // namespace vexo
