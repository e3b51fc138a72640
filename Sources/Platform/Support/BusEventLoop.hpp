#pragma once

#include <functional>
#include <string>
#include <thread>

namespace sdbus {
class IConnection;
}

namespace vexo::platform {

/// Runs an sd-bus connection's event loop on a thread of its own, in place of sdbus-c++'s
/// `enterEventLoopAsync`. When the bus ends the connection (the bus daemon is gone: a logout that
/// ends the session bus before the session's programs, a killed dbus-daemon), sdbus-c++'s loop
/// throws, and on its own thread that calls std::terminate; here the loop ends instead. By then
/// every call in flight on the connection has been answered with an error, and later calls on it
/// fail with an `sdbus::Error`.
///
/// `ended` is told once, on the loop's thread, why the loop ended when the bus broke it; never
/// when `stop` ended it. Stop the loop before the connection (and what was made on it) goes, and
/// never from the loop's thread (a handler of the connection).
class BusEventLoop {
public:
    using Ended = std::function<void(const std::string& why)>;

    explicit BusEventLoop(sdbus::IConnection& connection, Ended ended = {});
    /// Stops the loop.
    ~BusEventLoop();
    BusEventLoop(const BusEventLoop&) = delete;
    BusEventLoop& operator=(const BusEventLoop&) = delete;

    /// Leaves the loop and waits for its thread; nothing when it has ended already.
    void stop();

private:
    sdbus::IConnection& connection_;
    std::thread thread_;
};

}  // namespace vexo::platform
