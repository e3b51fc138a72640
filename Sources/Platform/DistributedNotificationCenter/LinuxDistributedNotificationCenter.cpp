/*
 * Carries distributed notifications as D-Bus signals through sd-bus, or does nothing in a build
 * without it. post sends on one lazily opened connection kept in poster_ under postMutex_. Each
 * addObserver opens its own connection, adds a match built by matchRule and runs a BusEventLoop on
 * it, and the returned Observation owns that Listener. The Listener's active flag and recorded
 * delivery thread let cancellation stop deliveries and free the listener, even from inside its own
 * handler.
 */
#include "Platform/DistributedNotificationCenter/LinuxDistributedNotificationCenter.hpp"

#include <atomic>
#include <thread>

#if VEXO_HAVE_SDBUS
#include <sdbus-c++/sdbus-c++.h>

#include "Platform/Support/BusEventLoop.hpp"
#endif

namespace vexo::platform {

#if VEXO_HAVE_SDBUS
namespace {

std::unique_ptr<sdbus::IConnection> openConnection(const std::optional<std::string>& address) {
    return address ? sdbus::createSessionBusConnectionWithAddress(*address) : sdbus::createSessionBusConnection();
}

/// One observer: its connection, its match and its delivery thread (the connection's event loop,
/// which ends, delivering nothing more, when the bus goes).
struct Listener {
    std::unique_ptr<sdbus::IConnection> connection;
    sdbus::Slot match;
    std::unique_ptr<BusEventLoop> loop;
    // Cleared on cancellation; the match callback checks it before each delivery.
    std::atomic<bool> active{true};
    // Holds a default id, which matches no thread, until the first message arrives.
    std::atomic<std::thread::id> deliveryThread{};

    // Tears down in a fixed order: the event loop first, then the match, then the connection the
    // match was added to.
    ~Listener() {
        loop.reset();
        match.reset();
        connection.reset();
    }
};

}  // namespace

struct LinuxDistributedNotificationCenter::Poster {
    std::unique_ptr<sdbus::IConnection> connection;
    std::unique_ptr<sdbus::IObject> object;
};
#else
struct LinuxDistributedNotificationCenter::Poster {};
#endif

LinuxDistributedNotificationCenter::LinuxDistributedNotificationCenter(std::optional<std::string> busAddress)
    : busAddress_(std::move(busAddress)) {}

LinuxDistributedNotificationCenter::~LinuxDistributedNotificationCenter() = default;

LinuxDistributedNotificationCenter& LinuxDistributedNotificationCenter::session() {
    // A function-local static, built on first use and shared by every caller.
    static LinuxDistributedNotificationCenter center;
    return center;
}

std::string LinuxDistributedNotificationCenter::matchRule(const std::string& name) {
    // Inside a quoted match value a quote is written as '\'' (close, escaped quote, reopen).
    std::string quoted;
    for (char c : name) {
        if (c == '\'') {
            // For example the name a'b becomes arg0='a'\''b'.
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return std::string("type='signal',path='") + objectPath + "',interface='" + interfaceName + "',member='" +
           signalName + "',arg0='" + quoted + "'";
}

void LinuxDistributedNotificationCenter::post(const std::string& name, const std::string& object) {
#if VEXO_HAVE_SDBUS
    std::lock_guard lock(postMutex_);
    // A connection that broke is opened afresh once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            // A failed attempt cleared poster_, so the second attempt opens a new connection;
            // after two failures the notification is dropped without a report.
            if (!poster_) {
                auto poster = std::make_unique<Poster>();
                poster->connection = openConnection(busAddress_);
                poster->object = sdbus::createObject(*poster->connection, objectPath);
                poster_ = std::move(poster);
            }
            poster_->object->emitSignal(signalName).onInterface(interfaceName).withArguments(name, object);
            return;
        } catch (...) {
            poster_.reset();
        }
    }
#else
    (void)name;
    (void)object;
#endif
}

DistributedNotificationCenter::Observation LinuxDistributedNotificationCenter::addObserver(const std::string& name,
                                                                                           Handler handler) {
#if VEXO_HAVE_SDBUS
    auto listener = std::make_shared<Listener>();
    try {
        listener->connection = openConnection(busAddress_);
        // The callback holds only this raw pointer; the Listener stays alive as long as the
        // Observation's cancel function holds its shared pointer.
        Listener* raw = listener.get();
        listener->match = listener->connection->addMatch(
            matchRule(name), [raw, name, handler = std::move(handler)](sdbus::Message& message) {
                raw->deliveryThread.store(std::this_thread::get_id());
                if (!raw->active.load()) return;
                try {
                    std::string postedName;
                    std::string object;
                    message >> postedName >> object;
                    // The match rule already filters on arg0; the decoded name is compared again
                    // before the handler runs.
                    if (postedName == name) handler(postedName, object);
                } catch (...) {
                    // A malformed signal or a failing handler is not ours to report.
                }
            });
        listener->loop = std::make_unique<BusEventLoop>(*listener->connection);
    } catch (...) {
        // Any failure during setup yields an inactive Observation, so the handler is never called.
        return Observation{};
    }
    // Observation::cancel moves its function out before calling it, so this runs at most once.
    return Observation([listener]() mutable {
        listener->active.store(false);
        if (listener->deliveryThread.load() == std::this_thread::get_id()) {
            // Cancelled from its own handler: the delivery thread can't wait for itself.
            std::thread([listener = std::move(listener)] {}).detach();
        } else {
            // Drops this reference; the Listener is destroyed here when no other reference
            // remains.
            listener.reset();
        }
    });
#else
    (void)name;
    (void)handler;
    return Observation{};
#endif
}

}  // namespace vexo::platform
