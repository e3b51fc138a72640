#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace vexo {

/// One running application per user. The running instance holds a lock file for its whole life
/// and listens on a local socket beside it, both in a private folder of the user's
/// (`$XDG_RUNTIME_DIR/vexokesra`, else `/tmp/vexokesra-<uid>`, mode 0700 and owned by the user).
/// A second start finds the lock taken, hands its reopen request over the socket and ends. The
/// kernel drops the lock of a killed instance, so its stale socket never blocks the next start:
/// whoever takes the lock replaces the socket.
class KesraSingleInstance {
public:
    enum class Role {
        /// This process is the one instance: it listens for reopen requests.
        primary,
        /// Another instance runs: hand it the reopen request.
        secondary,
        /// The private folder could not be made safe: run without the hand-over.
        unavailable,
    };

    /// The request a second start sends, and the running instance's answer.
    static constexpr const char* reopenRequest = "reopen\n";
    static constexpr const char* acknowledgement = "ok\n";

    /// Absent folder: the user's runtime folder as above.
    explicit KesraSingleInstance(std::optional<std::filesystem::path> folder = std::nullopt);
    ~KesraSingleInstance();
    KesraSingleInstance(const KesraSingleInstance&) = delete;
    KesraSingleInstance& operator=(const KesraSingleInstance&) = delete;

    /// Takes the lock, or finds another instance holding it.
    Role acquire();
    Role role() const { return role_; }
    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path socketPath() const { return folder_ / "instance.sock"; }

    /// A secondary's hand-over: connects (retrying while the running instance is still starting)
    /// and waits for its acknowledgement. True when the running instance took the request.
    bool requestReopen(std::chrono::milliseconds timeout) const;

    /// The listening socket of a primary (non-blocking), or -1.
    int listeningDescriptor() const { return listenFd_; }
    /// Accepts every waiting connection and answers each reopen request after calling `onReopen`.
    void acceptPending(const std::function<void()>& onReopen) const;

    /// The user's private folder for the lock and socket.
    static std::filesystem::path defaultFolder();

private:
    bool prepareFolder() const;

    std::filesystem::path folder_;
    Role role_ = Role::unavailable;
    int lockFd_ = -1;
    int listenFd_ = -1;
};

}  // namespace vexo
