#include "VexoKesraApp/Shell/FreedesktopNotificationServer.hpp"

#include <condition_variable>
#include <cstdint>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "VexoKesraApp/Shell/KesraSoundTheme.hpp"
#include "VexoKesraApp/ViewModels/SerialWorkerThread.hpp"

#if VEXO_HAVE_SDBUS
#include <sdbus-c++/sdbus-c++.h>

#include "Platform/Support/BusEventLoop.hpp"
#endif

namespace vexo {

struct FreedesktopNotificationServer::State {
    Options options;
    // Touched only on the worker's thread.
    std::unordered_map<std::string, std::uint32_t> serverIDs;
#if VEXO_HAVE_SDBUS
    std::unique_ptr<sdbus::IConnection> connection;
    std::unique_ptr<sdbus::IProxy> proxy;
    std::unique_ptr<platform::BusEventLoop> loop;
#endif
    // The server's answer to the call in flight, or the owner stopping: both end the worker's wait.
    std::mutex lock;
    std::condition_variable answered;
    bool stopping = false;
    std::unique_ptr<SerialWorkerThread> worker = std::make_unique<SerialWorkerThread>();

    ~State() {
        {
            std::lock_guard guard(lock);
            stopping = true;
        }
        answered.notify_all();
        // The call in flight is not waited for and the queued ones are dropped: a server that
        // does not answer never holds the caller.
        worker.reset();
        disconnect();
    }

    void disconnect() {
#if VEXO_HAVE_SDBUS
        // The bus thread first, so no answer arrives while the proxy (and with it the pending call) goes.
        loop.reset();
        proxy.reset();
        connection.reset();
#endif
    }

    void send(const Request& request) {
#if VEXO_HAVE_SDBUS
        struct Answer {
            bool arrived = false;
            std::optional<std::uint32_t> id;
        };
        {
            std::lock_guard guard(lock);
            if (stopping) return;
        }
        auto answer = std::make_shared<Answer>();
        try {
            if (!proxy) {
                connection = options.sessionBusAddress
                                 ? sdbus::createSessionBusConnectionWithAddress(*options.sessionBusAddress)
                                 : sdbus::createSessionBusConnection();
                proxy = sdbus::createProxy(*connection, "org.freedesktop.Notifications",
                                           "/org/freedesktop/Notifications");
                // A bus that goes answers the call in flight with an error and ends the loop.
                loop = std::make_unique<platform::BusEventLoop>(*connection);
            }
            std::map<std::string, sdbus::Variant> hints;
            if (request.playsSound) {
                hints.emplace("sound-name", sdbus::Variant(std::string(KesraSoundTheme::defaultNotificationSound)));
            } else {
                hints.emplace("suppress-sound", sdbus::Variant(true));
            }
            const auto known = serverIDs.find(request.identifier);
            const std::uint32_t replaces = known == serverIDs.end() ? 0 : known->second;
            proxy->callMethodAsync("Notify")
                .onInterface("org.freedesktop.Notifications")
                .withTimeout(options.callTimeout)
                .withArguments(std::string(applicationName), replaces, std::string(), request.title, request.body,
                               std::vector<std::string>{}, hints, std::int32_t{-1})
                .uponReplyInvoke([this, answer](const sdbus::Error* error, std::uint32_t id) {
                    {
                        std::lock_guard guard(lock);
                        answer->arrived = true;
                        if (error == nullptr) answer->id = id;
                    }
                    answered.notify_all();
                });
        } catch (...) {
            // No bus: the notification is lost, as on a desktop that blocks it; the next one
            // connects afresh.
            disconnect();
            return;
        }
        std::unique_lock guard(lock);
        // The bus ends the call with a time-out error when the server does not answer in time.
        answered.wait(guard, [&] { return answer->arrived || stopping; });
        if (stopping) return;
        const auto id = answer->id;
        guard.unlock();
        if (!id) {
            // No server, a refusal or no answer in time: lost; the next one connects afresh.
            disconnect();
        } else if (*id != 0) {
            serverIDs[request.identifier] = *id;
        }
#else
        (void)request;
#endif
    }
};

FreedesktopNotificationServer::FreedesktopNotificationServer(Options options) : state_(std::make_unique<State>()) {
    state_->options = std::move(options);
}

FreedesktopNotificationServer::FreedesktopNotificationServer() : FreedesktopNotificationServer(Options{}) {}

FreedesktopNotificationServer::~FreedesktopNotificationServer() = default;

void FreedesktopNotificationServer::post(const Request& request) {
    State* state = state_.get();
    state_->worker->run([state, request] { state->send(request); });
}

bool FreedesktopNotificationServer::waitUntilSent(std::chrono::milliseconds timeout) {
    auto done = std::make_shared<std::promise<void>>();
    auto future = done->get_future();
    state_->worker->run([done] { done->set_value(); });
    return future.wait_for(timeout) == std::future_status::ready;
}

}  // namespace vexo
