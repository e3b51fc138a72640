#include "Platform/Support/BusEventLoop.hpp"

// Only a build with sd-bus makes connections to run.
#if VEXO_HAVE_SDBUS

#include <exception>
#include <utility>

#include <sdbus-c++/sdbus-c++.h>

namespace vexo::platform {

BusEventLoop::BusEventLoop(sdbus::IConnection& connection, Ended ended) : connection_(connection) {
    thread_ = std::thread([this, ended = std::move(ended)] {
        std::string why;
        try {
            connection_.enterEventLoop();
            return;  // stopped
        } catch (const sdbus::Error& error) {
            why = error.getName() + ": " + error.getMessage();
        } catch (const std::exception& error) {
            why = error.what();
        } catch (...) {
            why = "unknown error";
        }
        if (ended) ended(why);
    });
}

void BusEventLoop::stop() {
    if (!thread_.joinable()) return;
    try {
        connection_.leaveEventLoop();
    } catch (...) {
        // A loop that ended on its own has nothing to leave.
    }
    thread_.join();
}

BusEventLoop::~BusEventLoop() {
    stop();
}

}  // namespace vexo::platform

#endif
