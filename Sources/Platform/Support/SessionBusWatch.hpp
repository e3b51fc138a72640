#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vexo::platform {

/// Tells when the session bus ends: a connection of its own to the bus, which does nothing but
/// wait, is broken when the bus daemon goes (a logout that ends the session bus before the
/// session's programs, a killed dbus-daemon). Without a session bus, or in a build without
/// sd-bus, there is nothing to watch.
class SessionBusWatch {
public:
    using Ended = std::function<void(const std::string& why)>;

    /// `ended` is told once, on the watch's own thread, why the connection broke (the bus's
    /// error: "org.freedesktop.DBus.Error.Disconnected: … (Connection reset by peer)").
    /// `busAddress` selects a bus by address; none means the user's session bus.
    explicit SessionBusWatch(Ended ended, std::optional<std::string> busAddress = std::nullopt);
    /// Stops watching; `ended` is not told afterwards.
    ~SessionBusWatch();
    SessionBusWatch(const SessionBusWatch&) = delete;
    SessionBusWatch& operator=(const SessionBusWatch&) = delete;

    /// Whether a bus is watched: false when none could be reached.
    bool isWatching() const;

private:
    struct Connection;
    std::unique_ptr<Connection> connection_;
};

}  // namespace vexo::platform
