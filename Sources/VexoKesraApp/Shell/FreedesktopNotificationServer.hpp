#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "VexoKesraApp/Shell/KesraNotificationServer.hpp"

namespace vexo {

/// The session's notification server (org.freedesktop.Notifications.Notify over D-Bus). Requests
/// go out in order on a thread of their own, so a slow or starting server never holds the main
/// thread. The server numbers its notifications; the number it returned for each identifier is
/// kept for the run and passed as `replaces_id` when the identifier comes again, so the later
/// notification replaces the earlier one. A request that asks for the default sound carries the
/// theme's notification sound ("sound-name"), any other "suppress-sound". Without a session bus
/// or a server, or when the server does not answer within `callTimeout`, the request is dropped;
/// the connection is made again for the next one. Destroying the object waits for no server:
/// the call in flight is abandoned and the requests still queued are dropped.
class FreedesktopNotificationServer final : public KesraNotificationServer {
public:
    struct Options {
        /// A D-Bus address in place of the session bus (tests).
        std::optional<std::string> sessionBusAddress{};
        /// How long one request may wait for the server's answer; the requests behind it wait
        /// that long too while the server is stalled.
        std::chrono::milliseconds callTimeout{2000};
    };

    explicit FreedesktopNotificationServer(Options options);
    FreedesktopNotificationServer();
    ~FreedesktopNotificationServer() override;
    FreedesktopNotificationServer(const FreedesktopNotificationServer&) = delete;
    FreedesktopNotificationServer& operator=(const FreedesktopNotificationServer&) = delete;

    void post(const Request& request) override;

    /// Waits until every request posted before the call has been answered or dropped; false
    /// when that takes longer than `timeout`.
    bool waitUntilSent(std::chrono::milliseconds timeout);

    /// The name the notifications carry as their application.
    static constexpr const char* applicationName = "VexoKesra";

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace vexo
