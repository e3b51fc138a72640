/*
 * Puts a portal's GlobalShortcuts interface on a test's session bus and records what clients do
 * with it. `start` connects, owns the portal name and registers the desktop object, then starts a
 * BusEventLoop. Incoming CreateSession and BindShortcuts calls come through the loop and reach the
 * private handlers through a raw `self` pointer. Those handlers add to `binds_` and `closed_`
 * under `lock_` and wake `changed_`. Tests read those records through the getters or `waitFor`,
 * and drive the client with `activate`. Destruction stops the loop before the bus objects go.
 */
#pragma once

// A stand-in for the desktop portal (xdg-desktop-portal) on a test's session bus: it owns
// "org.freedesktop.portal.Desktop" and serves, at /org/freedesktop/portal/desktop, the global
// shortcuts interface as the portal does (CreateSession and BindShortcuts answer through a
// request object's Response signal; Activated names a session and a shortcut), or leaves that
// interface out, as a portal without global shortcuts does. It records every bind and closed
// session. Its bus may end under it (its loop then ends too). Linking: sdbus-c++, VexoPlatform.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <sdbus-c++/sdbus-c++.h>

#include "Platform/Support/BusEventLoop.hpp"

namespace vexo::test {

class FakeDesktopPortal {
public:
    using Options = std::map<std::string, sdbus::Variant>;
    using ShortcutEntry = sdbus::Struct<std::string, Options>;

    struct Shortcut {
        std::string id;
        std::string description;
        std::string preferredTrigger;
        bool operator==(const Shortcut&) const = default;
    };
    struct Bind {
        std::string session;
        std::vector<Shortcut> shortcuts;
    };

    /// Empty when the portal's name cannot be owned on the bus (`failure` says why).
    static std::unique_ptr<FakeDesktopPortal> start(const std::string& busAddress, bool globalShortcuts,
                                                    std::string& failure) {
        // The constructor is private, so `make_unique` cannot reach it and the pointer is built
        // with `new`.
        auto portal = std::unique_ptr<FakeDesktopPortal>(new FakeDesktopPortal);
        try {
            portal->connection_ = sdbus::createSessionBusConnectionWithAddress(busAddress);
            portal->connection_->requestName("org.freedesktop.portal.Desktop");
            portal->desktop_ = sdbus::createObject(*portal->connection_, kDesktopPath);
            // Handlers capture this raw pointer. The destructor stops the loop before `desktop_`
            // is released, so no handler outlives the object.
            FakeDesktopPortal* self = portal.get();
            // Every portal serves some interface there; this one stands for the others.
            portal->desktop_->registerProperty("version")
                .onInterface("org.freedesktop.portal.Settings")
                .withGetter([] { return std::uint32_t{2}; });
            // When `globalShortcuts` is false, only the Settings version is served. A client then
            // finds the object but no GlobalShortcuts interface on it.
            if (globalShortcuts) {
                portal->desktop_->registerProperty("version").onInterface(kInterface).withGetter([] {
                    return std::uint32_t{1};
                });
                portal->desktop_->registerMethod("CreateSession")
                    .onInterface(kInterface)
                    .implementedAs([self](const Options& options) { return self->createSession(options); });
                portal->desktop_->registerMethod("BindShortcuts")
                    .onInterface(kInterface)
                    .implementedAs([self](const sdbus::ObjectPath& session, const std::vector<ShortcutEntry>& shortcuts,
                                          const std::string& /*parentWindow*/, const Options& options) {
                        return self->bindShortcuts(session, shortcuts, options);
                    });
                portal->desktop_->registerSignal("Activated")
                    .onInterface(kInterface)
                    .withParameters<sdbus::ObjectPath, std::string, std::uint64_t, Options>();
            }
            portal->desktop_->finishRegistration();
            // Made only after `finishRegistration`, once every handler and property is in place.
            portal->loop_ = std::make_unique<platform::BusEventLoop>(*portal->connection_);
        } catch (const sdbus::Error& error) {
            // Any sdbus failure ends up here, whether connecting, a name already owned or a
            // registration.
            failure = error.what();
            return nullptr;
        }
        return portal;
    }

    // Stopping the loop first means no handler runs while the session objects and the desktop
    // object are destroyed.
    ~FakeDesktopPortal() {
        loop_.reset();
        sessions_.clear();
        desktop_.reset();
    }
    FakeDesktopPortal(const FakeDesktopPortal&) = delete;
    FakeDesktopPortal& operator=(const FakeDesktopPortal&) = delete;

    std::vector<Bind> binds() const {
        std::lock_guard guard(lock_);
        return binds_;
    }
    std::vector<std::string> closedSessions() const {
        std::lock_guard guard(lock_);
        return closed_;
    }

    /// Waits until `condition` (called under the portal's lock) holds, at most `limit`.
    bool waitFor(const std::function<bool(const std::vector<Bind>&, const std::vector<std::string>&)>& condition,
                 std::chrono::milliseconds limit = std::chrono::seconds(10)) const {
        std::unique_lock guard(lock_);
        // Returns false only when `limit` passes with the condition still false. Each Close and
        // each bind calls `notify_all`, which re-checks the condition.
        return changed_.wait_for(guard, limit, [&] { return condition(binds_, closed_); });
    }

    /// The user pressed the shortcut `id` of `session`.
    void activate(const std::string& session, const std::string& id) {
        // The session path is sent as given, with no check that `createSession` made it. The
        // timestamp is always 1000 and the options are empty.
        desktop_->emitSignal("Activated")
            .onInterface(kInterface)
            .withArguments(sdbus::ObjectPath(session), id, std::uint64_t{1000}, Options{});
    }

private:
    static constexpr const char* kDesktopPath = "/org/freedesktop/portal/desktop";
    static constexpr const char* kInterface = "org.freedesktop.portal.GlobalShortcuts";

    FakeDesktopPortal() = default;

    /// The portal's request path for the caller and its token.
    std::string requestPath(const Options& options) const {
        // The sender's unique name loses its ':' and its dots become '_'. For example, ":1.42"
        // with token "t7" gives /org/freedesktop/portal/desktop/request/1_42/t7. `at` throws when
        // the caller passed no "handle_token".
        std::string sender = desktop_->getCurrentlyProcessedMessage()->getSender();
        if (!sender.empty() && sender.front() == ':') sender.erase(0, 1);
        for (char& c : sender) {
            if (c == '.') c = '_';
        }
        return std::string(kDesktopPath) + "/request/" + sender + "/" + options.at("handle_token").get<std::string>();
    }

    void respond(const std::string& path, std::uint32_t code, const Options& results) {
        // The request object lives only long enough to emit Response on the path the client
        // expects. It is dropped when this method returns.
        auto request = sdbus::createObject(*connection_, path);
        request->emitSignal("Response").onInterface("org.freedesktop.portal.Request").withArguments(code, results);
    }

    sdbus::ObjectPath createSession(const Options& options) {
        const std::string path = requestPath(options);
        // The 9 is the length of "/request/". The session reuses the sender-and-token tail, so the
        // example above gives .../session/1_42/t7.
        const std::string session = std::string(kDesktopPath) + "/session/" +
                                    path.substr(path.find("/request/") + 9, std::string::npos);
        auto object = sdbus::createObject(*connection_, session);
        // A client's Close call is recorded and wakes `waitFor`. The session object itself stays
        // alive.
        object->registerMethod("Close").onInterface("org.freedesktop.portal.Session").implementedAs([this, session] {
            std::lock_guard guard(lock_);
            closed_.push_back(session);
            changed_.notify_all();
        });
        object->finishRegistration();
        // Kept so that Close stays served until the destructor clears `sessions_`.
        sessions_.push_back(std::move(object));
        respond(path, 0, {{"session_handle", sdbus::Variant(sdbus::ObjectPath(session))}});
        return sdbus::ObjectPath(path);
    }

    sdbus::ObjectPath bindShortcuts(const sdbus::ObjectPath& session, const std::vector<ShortcutEntry>& shortcuts,
                                    const Options& options) {
        const std::string path = requestPath(options);
        Bind bind{session, {}};
        std::vector<ShortcutEntry> granted;
        for (const auto& entry : shortcuts) {
            const Options& data = entry.get<1>();
            // A shortcut without "description" or "preferred_trigger" keeps empty strings for
            // them.
            Shortcut shortcut{entry.get<0>(), {}, {}};
            if (data.contains("description")) shortcut.description = data.at("description").get<std::string>();
            if (data.contains("preferred_trigger")) {
                shortcut.preferredTrigger = data.at("preferred_trigger").get<std::string>();
            }
            // Every shortcut asked for is granted. Its preferred trigger comes back as
            // "trigger_description".
            granted.push_back(ShortcutEntry{shortcut.id, Options{{"description", sdbus::Variant(shortcut.description)},
                                                                 {"trigger_description",
                                                                  sdbus::Variant(shortcut.preferredTrigger)}}});
            bind.shortcuts.push_back(std::move(shortcut));
        }
        {
            // Only the shared record is locked. Building `granted` and emitting the response need
            // no lock.
            std::lock_guard guard(lock_);
            binds_.push_back(std::move(bind));
            changed_.notify_all();
        }
        respond(path, 0, {{"shortcuts", sdbus::Variant(granted)}});
        return sdbus::ObjectPath(path);
    }

    std::unique_ptr<sdbus::IConnection> connection_;
    std::unique_ptr<sdbus::IObject> desktop_;
    std::vector<std::unique_ptr<sdbus::IObject>> sessions_;  // the connection's thread only
    std::unique_ptr<platform::BusEventLoop> loop_;
    // Mutable so the const getters and `waitFor` can lock and wait.
    mutable std::mutex lock_;
    mutable std::condition_variable changed_;
    std::vector<Bind> binds_;
    std::vector<std::string> closed_;
};

}  // namespace vexo::test
