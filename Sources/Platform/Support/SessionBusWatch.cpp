/*
 * Opens a dedicated session-bus connection, at a given address or the default one, and hands it
 * with the `ended` callback to a BusEventLoop. connection_ is set only once both steps succeed,
 * which is what isWatching reports. Without sd-bus, Connection is empty and the constructor
 * ignores its arguments.
 */
#include "Platform/Support/SessionBusWatch.hpp"

#include <utility>

#if VEXO_HAVE_SDBUS
#include <sdbus-c++/sdbus-c++.h>

#include "Platform/Support/BusEventLoop.hpp"
#endif

namespace vexo::platform {

#if VEXO_HAVE_SDBUS
struct SessionBusWatch::Connection {
    std::unique_ptr<sdbus::IConnection> bus;
    // Stopped before the connection goes (members go in reverse order).
    std::unique_ptr<BusEventLoop> loop;
};
#else
struct SessionBusWatch::Connection {};
#endif

SessionBusWatch::SessionBusWatch(Ended ended, std::optional<std::string> busAddress) {
#if VEXO_HAVE_SDBUS
    try {
        // Built in a local and moved into connection_ last, so an sdbus::Error from either step
        // leaves connection_ null.
        auto connection = std::make_unique<Connection>();
        connection->bus = busAddress ? sdbus::createSessionBusConnectionWithAddress(*busAddress)
                                     : sdbus::createSessionBusConnection();
        connection->loop = std::make_unique<BusEventLoop>(*connection->bus, std::move(ended));
        connection_ = std::move(connection);
    } catch (const sdbus::Error&) {
        // No session bus: nothing to watch.
    }
#else
    (void)ended;
    (void)busAddress;
#endif
}

// Defaulted here, where Connection is complete, so the unique_ptr can destroy it.
SessionBusWatch::~SessionBusWatch() = default;

bool SessionBusWatch::isWatching() const {
    return connection_ != nullptr;
}

}  // namespace vexo::platform
