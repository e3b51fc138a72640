/*
 * Registers hot keys through the desktop portal's GlobalShortcuts interface on the D-Bus session
 * bus, or through a fallback service when the portal is unavailable. The public service forwards
 * to a Portal whose worker thread probes the portal once. After that it rebinds the whole shortcut
 * set whenever registrations change and then settle. Each combination becomes a trigger string
 * built from a key-name table and the modifier mask. The connection's thread stores portal answers
 * for the waiting worker and hands presses to the handlers. Without sdbus the probe always fails.
 */
#include "VexoKit/System/PortalHotKeyService.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#if VEXO_HAVE_SDBUS
#include <sdbus-c++/sdbus-c++.h>

#include "Platform/Support/BusEventLoop.hpp"
#endif

namespace vexo::platform {
namespace {

/// Mac virtual key code → the key's name in a trigger (its XKB key symbol's), by position on the
/// ANSI layout.
constexpr auto kKeyNames = std::to_array<std::pair<std::uint32_t, std::string_view>>({
    {0, "a"},       {1, "s"},           {2, "d"},          {3, "f"},          {4, "h"},           {5, "g"},
    {6, "z"},       {7, "x"},           {8, "c"},          {9, "v"},          {11, "b"},          {12, "q"},
    {13, "w"},      {14, "e"},          {15, "r"},         {16, "y"},         {17, "t"},          {18, "1"},
    {19, "2"},      {20, "3"},          {21, "4"},         {22, "6"},         {23, "5"},          {24, "equal"},
    {25, "9"},      {26, "7"},          {27, "minus"},     {28, "8"},         {29, "0"},          {30, "bracketright"},
    {31, "o"},      {32, "u"},          {33, "bracketleft"}, {34, "i"},       {35, "p"},          {36, "Return"},
    {37, "l"},      {38, "j"},          {39, "apostrophe"}, {40, "k"},        {41, "semicolon"},  {42, "backslash"},
    {43, "comma"},  {44, "slash"},      {45, "n"},         {46, "m"},         {47, "period"},     {48, "Tab"},
    {49, "space"},  {50, "grave"},      {51, "BackSpace"}, {53, "Escape"},    {96, "F5"},         {97, "F6"},
    {98, "F7"},     {99, "F3"},         {100, "F8"},       {101, "F9"},       {103, "F11"},       {109, "F10"},
    {111, "F12"},   {118, "F4"},        {120, "F2"},       {122, "F1"},       {123, "Left"},      {124, "Right"},
    {125, "Down"},  {126, "Up"},
});

}  // namespace

// Modifiers come in the fixed order CTRL, ALT, SHIFT, LOGO before the key name. For example, key
// code 0 with mask 0x100|0x200 gives "CTRL+SHIFT+a". A key code missing from the table, such as
// 10, gives none.
std::optional<std::string> PortalHotKeyService::preferredTrigger(std::uint32_t keyCode, std::uint32_t carbonModifiers) {
    const auto found = std::find_if(kKeyNames.begin(), kKeyNames.end(),
                                    [keyCode](const auto& entry) { return entry.first == keyCode; });
    if (found == kKeyNames.end()) return std::nullopt;
    const Modifiers modifiers = Modifiers::of(carbonModifiers);
    std::string trigger;
    if (modifiers.command) trigger += "CTRL+";
    if (modifiers.option) trigger += "ALT+";
    if (modifiers.shift) trigger += "SHIFT+";
    if (modifiers.control) trigger += "LOGO+";
    trigger += found->second;
    return trigger;
}

// Lowers the trigger and turns each + into -, so "CTRL+SHIFT+a" becomes "vexo-ctrl-shift-a". Equal
// triggers therefore get equal ids, which add uses to refuse a duplicate.
std::string PortalHotKeyService::shortcutID(const std::string& trigger) {
    std::string id = "vexo-";
    for (const char c : trigger) {
        id.push_back(c == '+' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return id;
}

/// The session bus connection, the portal session and the thread that binds. The connection's
/// own thread delivers the portal's signals; everything else runs on `worker_`.
class PortalHotKeyService::Portal {
public:
    using Deliver = std::function<bool(HotKeyID)>;

    // The fallback's presses are routed through deliver_ to this service's handlers. The worker
    // starts last, once options_ and the fallback handler are in place.
    Portal(Options options, Deliver deliver) : options_(std::move(options)), deliver_(std::move(deliver)) {
        if (options_.fallback) {
            fallbackHandler_ = options_.fallback->installHandler([this](HotKeyID hotKeyID) { return deliver_(hotKeyID); });
        }
        worker_ = std::thread([this] { run(); });
    }

    // The worker is stopped and joined before any bus object is reset, since it may be inside a
    // request. The fallback's registrations and handler are dropped last.
    ~Portal() {
        {
            std::lock_guard guard(lock_);
            stopping_ = true;
        }
        changed_.notify_all();
        // request's wait checks stopping_, so a worker waiting for a portal answer wakes. It then
        // closes its session before returning.
        worker_.join();
#if VEXO_HAVE_SDBUS
        loop_.reset();
        activatedMatch_.reset();
        responseMatch_.reset();
        proxy_.reset();
        connection_.reset();
#endif
        if (options_.fallback) {
            for (const auto& [ref, fallbackRef] : fallbackRefs_) options_.fallback->unregisterHotKey(fallbackRef);
            options_.fallback->removeHandler(fallbackHandler_);
        }
    }

    Portal(const Portal&) = delete;
    Portal& operator=(const Portal&) = delete;

    std::optional<HotKeyRef> add(std::uint32_t keyCode, std::uint32_t carbonModifiers, HotKeyID hotKeyID,
                                 const std::string& description) {
        std::unique_lock guard(lock_);
        // The portal's first answer decides where registrations go; it comes once, at start.
        changed_.wait(guard, [this] { return state_ != State::probing; });
        if (state_ == State::unavailable) {
            // After a failed probe, registrations go to the fallback under references of their
            // own, mapped in fallbackRefs_, so remove can tell the two kinds apart.
            if (!options_.fallback) return std::nullopt;
            const auto fallbackRef = options_.fallback->registerHotKey(keyCode, carbonModifiers, hotKeyID, description);
            if (!fallbackRef) return std::nullopt;
            const HotKeyRef ref = nextRef_++;
            fallbackRefs_.emplace(ref, *fallbackRef);
            return ref;
        }
        const auto trigger = preferredTrigger(keyCode, carbonModifiers);
        if (!trigger) return std::nullopt;
        const std::string id = shortcutID(*trigger);
        // Two registrations of one combination would share an id in the bound set, so the second
        // is refused.
        const bool taken = std::any_of(shortcuts_.begin(), shortcuts_.end(),
                                       [&id](const auto& entry) { return entry.second.id == id; });
        if (taken) return std::nullopt;
        const HotKeyRef ref = nextRef_++;
        // An empty description is replaced by the trigger text.
        shortcuts_.emplace(ref, Shortcut{id, *trigger, description.empty() ? *trigger : description, hotKeyID});
        // Bumping generation_ tells the worker the set changed; it rebinds after the settle delay.
        ++generation_;
        guard.unlock();
        changed_.notify_all();
        return ref;
    }

    void remove(HotKeyRef ref) {
        std::unique_lock guard(lock_);
        // A fallback registration is unregistered outside the lock, and generation_ stays, because
        // the portal set did not change.
        if (const auto fallback = fallbackRefs_.find(ref); fallback != fallbackRefs_.end()) {
            const HotKeyRef fallbackRef = fallback->second;
            fallbackRefs_.erase(fallback);
            guard.unlock();
            options_.fallback->unregisterHotKey(fallbackRef);
            return;
        }
        // An unknown reference is ignored without waking the worker.
        if (shortcuts_.erase(ref) == 0) return;
        ++generation_;
        guard.unlock();
        changed_.notify_all();
    }

private:
    enum class State { probing, available, unavailable };

    /// What becomes of the hot keys without the portal.
    std::string withoutPortal() const {
        if (options_.fallback) {
            return "X11 key grabs stand in, and see the keys only while a window of this application has the focus.";
        }
        if (options_.nativeWaylandClient) {
            const std::string unavailable =
                "the hot keys are unavailable to the application as a native Wayland client";
            // An empty nativeWaylandClient adds no explanation; otherwise its text follows a
            // semicolon.
            return options_.nativeWaylandClient->empty() ? unavailable + "."
                                                         : unavailable + "; " + *options_.nativeWaylandClient;
        }
        return "the hot keys are refused.";
    }

    struct Shortcut {
        std::string id;
        std::string trigger;
        std::string description;
        HotKeyID hotKeyID;
    };

#if VEXO_HAVE_SDBUS
    using Results = std::map<std::string, sdbus::Variant>;
    struct Response {
        // Stays 2 when the signal body cannot be read, so a malformed answer counts as a non-zero,
        // failed response.
        std::uint32_t code = 2;
        Results results;
    };

    static constexpr const char* kBusName = "org.freedesktop.portal.Desktop";
    static constexpr const char* kObjectPath = "/org/freedesktop/portal/desktop";
    static constexpr const char* kInterface = "org.freedesktop.portal.GlobalShortcuts";
#endif

    // Probes once and publishes the result to the waiters in add. On success it loops: wait for a
    // change, let further changes settle, then bind a copy of the set outside the lock.
    void run() {
        std::string reason;
        const bool available = open(reason);
        if (!available) {
            report("Global hot keys: the desktop portal offers no global shortcuts (" + reason + "); " +
                   withoutPortal());
        }
        {
            std::lock_guard guard(lock_);
            state_ = available ? State::available : State::unavailable;
        }
        changed_.notify_all();
        if (!available) return;
        // The generation last bound. Starting at 0 means nothing is bound until the first add
        // raises generation_.
        std::uint64_t bound = 0;
        std::unique_lock guard(lock_);
        while (true) {
            changed_.wait(guard, [&] { return stopping_ || generation_ != bound; });
            // The registrations made together settle before the set is bound.
            while (!stopping_) {
                // Each new change restarts the settle delay. With a 50 ms delay, three adds 10 ms
                // apart are bound once, 50 ms after the last.
                const std::uint64_t seen = generation_;
                if (!changed_.wait_for(guard, options_.settleDelay,
                                       [&] { return stopping_ || generation_ != seen; })) {
                    break;
                }
            }
            if (stopping_) break;
            bound = generation_;
            std::vector<Shortcut> set;
            // A copy is bound, so add and remove may change shortcuts_ while the portal calls run.
            for (const auto& [ref, shortcut] : shortcuts_) set.push_back(shortcut);
            guard.unlock();
            bind(set);
            guard.lock();
        }
        guard.unlock();
        // On stop, the session still open is closed outside the lock.
        closeSession();
    }

    void report(const std::string& message) {
        if (options_.report) options_.report(message);
    }

#if VEXO_HAVE_SDBUS
    // Subscribes to the Response and Activated signals before any request is made. A failing Get
    // of the interface's version counts as the portal offering no global shortcuts.
    bool open(std::string& reason) {
        try {
            connection_ = options_.busAddress ? sdbus::createSessionBusConnectionWithAddress(*options_.busAddress)
                                              : sdbus::createSessionBusConnection();
            // The portal's request objects live under the caller's unique name, ":" dropped and
            // "." as "_".
            std::string sender = connection_->getUniqueName();
            // For example, a unique name ":1.42" becomes "1_42" in the request prefix.
            if (!sender.empty() && sender.front() == ':') sender.erase(0, 1);
            std::replace(sender.begin(), sender.end(), '.', '_');
            requestPrefix_ = std::string(kObjectPath) + "/request/" + sender + "/";
            // This match filters only by interface and member; responded drops paths outside this
            // connection's request prefix.
            responseMatch_ = connection_->addMatch(
                std::string("type='signal',sender='") + kBusName +
                    "',interface='org.freedesktop.portal.Request',member='Response'",
                [this](sdbus::Message& message) { responded(message); });
            activatedMatch_ = connection_->addMatch(std::string("type='signal',sender='") + kBusName +
                                                        "',path='" + kObjectPath + "',interface='" + kInterface +
                                                        "',member='Activated'",
                                                    [this](sdbus::Message& message) { activated(message); });
            proxy_ = sdbus::createProxy(*connection_, kBusName, kObjectPath);
            // A bus that goes ends the wait for a portal's answer: none can come any more.
            loop_ = std::make_unique<BusEventLoop>(*connection_, [this](const std::string&) {
                {
                    std::lock_guard guard(lock_);
                    busGone_ = true;
                }
                changed_.notify_all();
            });
        } catch (const sdbus::Error& error) {
            reason = "no session bus: " + error.getMessage();
            return false;
        }
        try {
            // A program outside a sandbox names itself first; older portals lack the registry.
            proxy_->callMethod("Register")
                .onInterface("org.freedesktop.host.portal.Registry")
                .withTimeout(options_.callTimeout)
                .withArguments(options_.applicationID, Results{});
        } catch (const sdbus::Error&) {
        }
        // Only whether Get succeeds is used, not the version it returns.
        try {
            proxy_->callMethod("Get")
                .onInterface("org.freedesktop.DBus.Properties")
                .withTimeout(options_.callTimeout)
                .withArguments(std::string(kInterface), std::string("version"));
        } catch (const sdbus::Error& error) {
            reason = error.getName() + ": " + error.getMessage();
            return false;
        }
        return true;
    }

    // Runs on the connection's thread and stores each answer by its request path for request to
    // take. A later answer on the same path replaces an earlier one.
    void responded(sdbus::Message& message) {
        const std::string path = message.getPath();
        // rfind with position 0 is a prefix test.
        if (path.rfind(requestPrefix_, 0) != 0) return;
        Response response;
        try {
            message >> response.code >> response.results;
        } catch (const sdbus::Error&) {
            response = Response{};
        }
        {
            std::lock_guard guard(lock_);
            responses_[path] = std::move(response);
        }
        changed_.notify_all();
    }

    void activated(sdbus::Message& message) {
        sdbus::ObjectPath session;
        std::string id;
        try {
            message >> session >> id;
        } catch (const sdbus::Error&) {
            return;
        }
        std::optional<HotKeyID> hotKeyID;
        {
            std::lock_guard guard(lock_);
            // Presses for any session other than the current one, such as one already closed, are
            // dropped.
            if (session != session_) return;
            // add refuses duplicate ids, so at most one shortcut matches.
            for (const auto& [ref, shortcut] : shortcuts_) {
                if (shortcut.id == id) hotKeyID = shortcut.hotKeyID;
            }
        }
        // Delivered outside lock_, so a handler may call add or remove.
        if (hotKeyID) deliver_(*hotKeyID);
    }

    /// Calls a portal method that answers through a request object, and waits for that answer
    /// (the user may be asked first); none when the call fails, the service stops or the bus goes.
    template <class... Arguments>
    std::optional<Response> request(const std::string& method, Arguments&&... arguments) {
        // A fresh token fixes the expected path before the call returns. An answer that arrives
        // early waits in responses_ until the wait below finds it.
        const std::string token = "vexokesra" + std::to_string(++tokens_);
        std::string path = requestPrefix_ + token;
        Results options{{"handle_token", sdbus::Variant(token)}};
        if (method == "CreateSession") options.emplace("session_handle_token", sdbus::Variant(token));
        try {
            sdbus::ObjectPath handle;
            proxy_->callMethod(method)
                .onInterface(kInterface)
                .withTimeout(options_.callTimeout)
                .withArguments(std::forward<Arguments>(arguments)..., options)
                .storeResultsTo(handle);
            // A portal older than the predictable paths answers at the path it gives.
            if (!handle.empty()) path = handle;
        } catch (const sdbus::Error& error) {
            failed(method + " failed: " + error.getName() + ": " + error.getMessage());
            return std::nullopt;
        }
        std::unique_lock guard(lock_);
        // There is no time limit: only the answer, stopping or a gone bus ends the wait.
        changed_.wait(guard, [&] { return stopping_ || busGone_ || responses_.contains(path); });
        // When the bus went before an answer arrived, none is returned.
        if (stopping_ || !responses_.contains(path)) return std::nullopt;
        Response response = std::move(responses_[path]);
        responses_.erase(path);
        return response;
    }

    // Rebinds from scratch: the old session is closed first, and an empty set leaves no session
    // open.
    void bind(const std::vector<Shortcut>& set) {
        closeSession();
        if (set.empty()) return;
        const auto created = request("CreateSession");
        if (!created) return;
        std::string session;
        if (const auto found = created->results.find("session_handle"); found != created->results.end()) {
            // The handle is an object path, or a string with one in older portals.
            if (found->second.containsValueOfType<sdbus::ObjectPath>()) {
                session = found->second.get<sdbus::ObjectPath>();
            } else if (found->second.containsValueOfType<std::string>()) {
                session = found->second.get<std::string>();
            }
        }
        // A non-zero code or a missing handle leaves session_ empty, so activations are dropped
        // until a later bind succeeds.
        if (created->code != 0 || session.empty()) {
            failed("the portal opened no session (response " + std::to_string(created->code) + ")");
            return;
        }
        {
            std::lock_guard guard(lock_);
            // Set before BindShortcuts, so activated accepts presses as soon as they arrive.
            session_ = session;
        }
        std::vector<sdbus::Struct<std::string, Results>> shortcuts;
        for (const Shortcut& shortcut : set) {
            shortcuts.emplace_back(shortcut.id, Results{{"description", sdbus::Variant(shortcut.description)},
                                                        {"preferred_trigger", sdbus::Variant(shortcut.trigger)}});
        }
        // A missing answer was already reported by request, or comes from stopping or a gone bus.
        // Here only a non-zero code is reported, with 1 read as the user declining.
        const auto bound = request("BindShortcuts", sdbus::ObjectPath(session), shortcuts, std::string());
        if (bound && bound->code != 0) {
            failed(bound->code == 1 ? "the user declined the shortcuts"
                                    : "the desktop bound no shortcuts (response " + std::to_string(bound->code) + ")");
        }
    }

    // Takes the session out under the lock so activated stops matching it at once, then closes it
    // outside the lock.
    void closeSession() {
        std::string session;
        {
            std::lock_guard guard(lock_);
            session = std::exchange(session_, std::string());
        }
        if (session.empty() || !connection_) return;
        try {
            auto proxy = sdbus::createProxy(*connection_, kBusName, session);
            proxy->callMethod("Close").onInterface("org.freedesktop.portal.Session").withTimeout(options_.callTimeout);
        } catch (const sdbus::Error&) {
            // A session the portal closed itself, or a portal that is gone: nothing to close.
        }
    }

    // Only the first failure is reported for the life of the service; later ones stay silent.
    void failed(const std::string& why) {
        if (bindFailureReported_) return;
        bindFailureReported_ = true;
        report("Global hot keys: " + why + "; the hot keys do not act outside the application.");
    }
#else
    // Without D-Bus the probe always fails, so registrations go to the fallback or are refused.
    bool open(std::string& reason) {
        reason = "this build has no D-Bus";
        return false;
    }
    void bind(const std::vector<Shortcut>&) {}
    void closeSession() {}
#endif

    const Options options_;
    const Deliver deliver_;
    // Set only when a fallback exists.
    HandlerRef fallbackHandler_ = 0;

    std::mutex lock_;
    std::condition_variable changed_;
    // add waits while this is probing; run sets it once, and it never changes afterwards.
    State state_ = State::probing;
    bool stopping_ = false;
    std::map<HotKeyRef, Shortcut> shortcuts_;
    // This service's reference, mapped to the fallback's, for registrations made while the portal
    // was unavailable.
    std::map<HotKeyRef, HotKeyRef> fallbackRefs_;
    // Shared by both kinds of registration, so their references never collide.
    HotKeyRef nextRef_ = 1;
    // Raised on each change to the portal set; the worker compares it with the last generation it
    // bound.
    std::uint64_t generation_ = 0;
    /// The session the set is bound in; empty while none is.
    std::string session_;

#if VEXO_HAVE_SDBUS
    // Filled on the connection's thread by responded, and emptied by request on the worker.
    std::map<std::string, Response> responses_;
    std::string requestPrefix_;  // set before the connection's thread starts
    std::unique_ptr<sdbus::IConnection> connection_;
    std::unique_ptr<sdbus::IProxy> proxy_;
    sdbus::Slot responseMatch_;
    sdbus::Slot activatedMatch_;
    std::unique_ptr<BusEventLoop> loop_;
    /// The bus ended the connection: no answer comes any more.
    bool busGone_ = false;
    std::uint64_t tokens_ = 0;  // worker only
    bool bindFailureReported_ = false;  // worker only
#endif
    std::thread worker_;
};

// The lambda calls the base class's deliver, so portal and fallback presses both reach the
// handlers installed on this service.
PortalHotKeyService::PortalHotKeyService(Options options)
    : portal_(std::make_unique<Portal>(std::move(options), [this](HotKeyID hotKeyID) { return deliver(hotKeyID); })) {}

// Destroying portal_ stops and joins the worker before the base class and its handlers are
// destroyed.
PortalHotKeyService::~PortalHotKeyService() = default;

std::optional<HotKeyService::HotKeyRef> PortalHotKeyService::registerHotKey(std::uint32_t keyCode,
                                                                            std::uint32_t carbonModifiers,
                                                                            HotKeyID hotKeyID,
                                                                            const std::string& description) {
    // Blocks until the portal probe made at start has ended.
    return portal_->add(keyCode, carbonModifiers, hotKeyID, description);
}

void PortalHotKeyService::unregisterHotKey(HotKeyRef hotKey) { portal_->remove(hotKey); }

}  // namespace vexo::platform
