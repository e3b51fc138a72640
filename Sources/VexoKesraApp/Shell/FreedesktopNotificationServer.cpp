#include "VexoKesraApp/Shell/FreedesktopNotificationServer.hpp"

#include <cstdint>
#include <future>
#include <map>
#include <unordered_map>
#include <vector>

#include "VexoKesraApp/Shell/KesraSoundTheme.hpp"
#include "VexoKesraApp/ViewModels/SerialWorkerThread.hpp"

#if VEXO_HAVE_SDBUS
#include <sdbus-c++/sdbus-c++.h>
#endif

namespace vexo {

struct FreedesktopNotificationServer::State {
    Options options;
    // Touched only on the worker's thread.
    std::unordered_map<std::string, std::uint32_t> serverIDs;
#if VEXO_HAVE_SDBUS
    std::unique_ptr<sdbus::IConnection> connection;
    std::unique_ptr<sdbus::IProxy> proxy;
#endif
    // Last: destroyed first, so a running job finishes before the connection goes.
    SerialWorkerThread worker;

    void send(const Request& request) {
#if VEXO_HAVE_SDBUS
        try {
            if (!proxy) {
                connection = options.sessionBusAddress
                                 ? sdbus::createSessionBusConnectionWithAddress(*options.sessionBusAddress)
                                 : sdbus::createSessionBusConnection();
                proxy = sdbus::createProxy(*connection, "org.freedesktop.Notifications",
                                           "/org/freedesktop/Notifications");
            }
            std::map<std::string, sdbus::Variant> hints;
            if (request.playsSound) {
                hints.emplace("sound-name", sdbus::Variant(std::string(KesraSoundTheme::defaultNotificationSound)));
            } else {
                hints.emplace("suppress-sound", sdbus::Variant(true));
            }
            const auto known = serverIDs.find(request.identifier);
            const std::uint32_t replaces = known == serverIDs.end() ? 0 : known->second;
            std::uint32_t id = 0;
            proxy->callMethod("Notify")
                .onInterface("org.freedesktop.Notifications")
                .withTimeout(options.callTimeout)
                .withArguments(std::string(applicationName), replaces, std::string(), request.title, request.body,
                               std::vector<std::string>{}, hints, std::int32_t{-1})
                .storeResultsTo(id);
            if (id != 0) serverIDs[request.identifier] = id;
        } catch (...) {
            // No bus, no server or a refusal: the notification is lost, as on a desktop that
            // blocks it; the next one connects afresh.
            proxy.reset();
            connection.reset();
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
    state_->worker.run([state, request] { state->send(request); });
}

bool FreedesktopNotificationServer::waitUntilSent(std::chrono::milliseconds timeout) {
    auto done = std::make_shared<std::promise<void>>();
    auto future = done->get_future();
    state_->worker.run([done] { done->set_value(); });
    return future.wait_for(timeout) == std::future_status::ready;
}

}  // namespace vexo
