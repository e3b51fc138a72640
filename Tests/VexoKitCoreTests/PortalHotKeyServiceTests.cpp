#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Support/Eventually.hpp"
#include "Support/FakeDesktopPortal.hpp"
#include "Support/PrivateSessionBus.hpp"
#include "VexoKit/System/FakeHotKeyService.hpp"
#include "VexoKit/System/ManualMainQueue.hpp"
#include "VexoKit/System/PortalHotKeyService.hpp"
#include "VexoKit/System/VexoGlobalHotkeyManager.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;
using platform::FakeHotKeyService;
using platform::PortalHotKeyService;
using test::FakeDesktopPortal;

constexpr std::uint32_t kOptionCommand = VexoHotkeyDescriptor::cmdOptionFlag;

using test::eventually;

TEST(PortalHotKeyService, TriggersNameTheKeyByPositionAfterTheModifiers) {
    struct Case {
        std::uint32_t keyCode;
        std::uint32_t modifiers;
        std::optional<std::string> trigger;
    };
    for (const Case& c : std::vector<Case>{
             {4, kOptionCommand, "CTRL+ALT+h"},
             {37, kOptionCommand, "CTRL+ALT+l"},
             {35, VexoHotkeyDescriptor::cmdShiftFlag, "CTRL+SHIFT+p"},
             {18, 0x1000, "LOGO+1"},           // Control is Super
             {122, 0x4000 | 0x100, "CTRL+ALT+F1"},  // right Option counts as Option
             {36, 0x400, "Return"},           // Caps Lock is no part of a combination
             {52, kOptionCommand, std::nullopt},  // no key there
         }) {
        EXPECT_EQ(PortalHotKeyService::preferredTrigger(c.keyCode, c.modifiers), c.trigger) << c.keyCode;
    }
    EXPECT_EQ(PortalHotKeyService::shortcutID("CTRL+ALT+h"), "vexo-ctrl-alt-h");
}

struct PortalFixture : ::testing::Test {
    void SetUp() override {
        if (bus.address().empty()) GTEST_SKIP() << "no dbus-daemon";
    }

    PortalHotKeyService::Options options() {
        PortalHotKeyService::Options options;
        options.busAddress = bus.address();
        options.report = [this](const std::string& message) {
            std::lock_guard guard(reportLock);
            reports.push_back(message);
        };
        return options;
    }
    std::vector<std::string> reported() {
        std::lock_guard guard(reportLock);
        return reports;
    }

    test::PrivateSessionBus bus;
    std::shared_ptr<ManualMainQueue> queue = std::make_shared<ManualMainQueue>();
    std::mutex reportLock;
    std::vector<std::string> reports;
};

using PortalHotKeyServiceOnABus = PortalFixture;

TEST_F(PortalHotKeyServiceOnABus, BindsTheRegistrationsOfOneMomentAsOneSetAndRunsActivatedShortcuts) {
    std::string failure;
    auto portal = FakeDesktopPortal::start(bus.address(), true, failure);
    ASSERT_TRUE(portal) << failure;
    auto service = std::make_shared<PortalHotKeyService>(options());
    VexoGlobalHotkeyManager manager(queue, service);

    std::vector<std::string> ran;
    ASSERT_EQ(manager.registerHotkey({4, kOptionCommand}, [&] { ran.push_back("H"); }, "Show / Hide HUD"), 1u);
    ASSERT_EQ(manager.registerHotkey({37, kOptionCommand}, [&] { ran.push_back("L"); }, "Click-Through"), 2u);
    ASSERT_EQ(manager.registerHotkey({35, kOptionCommand}, [&] { ran.push_back("P"); }, "Studio"), 3u);
    // The same chord again, and a key without a trigger, are refused at once.
    EXPECT_EQ(manager.registerHotkey({4, kOptionCommand}, [] {}), std::nullopt);
    EXPECT_EQ(manager.registerHotkey({52, kOptionCommand}, [] {}), std::nullopt);

    ASSERT_TRUE(portal->waitFor([](const auto& binds, const auto&) { return !binds.empty(); }));
    std::this_thread::sleep_for(200ms);  // no second bind follows
    auto binds = portal->binds();
    ASSERT_EQ(binds.size(), 1u);
    EXPECT_EQ(binds[0].shortcuts, (std::vector<FakeDesktopPortal::Shortcut>{
                                      {"vexo-ctrl-alt-h", "Show / Hide HUD", "CTRL+ALT+h"},
                                      {"vexo-ctrl-alt-l", "Click-Through", "CTRL+ALT+l"},
                                      {"vexo-ctrl-alt-p", "Studio", "CTRL+ALT+p"},
                                  }));

    // Activated reaches the action on the main queue; another session's, or an unknown id, nothing.
    const std::string session = binds[0].session;
    portal->activate(session, "vexo-ctrl-alt-h");
    portal->activate(session + "x", "vexo-ctrl-alt-l");
    portal->activate(session, "vexo-ctrl-alt-q");
    portal->activate(session, "vexo-ctrl-alt-p");
    ASSERT_TRUE(eventually([&] { return queue->pendingCount() == 2; }));
    queue->drain();
    EXPECT_EQ(ran, (std::vector<std::string>{"H", "P"}));

    // A change binds the whole set again in a new session; the old one is closed.
    manager.unregister(2);
    ASSERT_TRUE(portal->waitFor([](const auto& all, const auto&) { return all.size() == 2; }));
    binds = portal->binds();
    EXPECT_EQ(binds[1].shortcuts.size(), 2u);
    EXPECT_NE(binds[1].session, session);
    EXPECT_TRUE(portal->waitFor([&](const auto&, const auto& closed) {
        return closed == std::vector<std::string>{session};
    }));

    // Nothing left: the session is closed and nothing is bound.
    manager.unregisterAll();
    EXPECT_TRUE(portal->waitFor([](const auto&, const auto& closed) { return closed.size() == 2; }));
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(portal->binds().size(), 2u);
    EXPECT_TRUE(reported().empty());
}

TEST_F(PortalHotKeyServiceOnABus, WithoutGlobalShortcutsRegistrationsAreRefusedOrFallBackAndTheReasonIsToldOnce) {
    std::string failure;
    auto portal = FakeDesktopPortal::start(bus.address(), false, failure);
    ASSERT_TRUE(portal) << failure;
    {
        auto service = std::make_shared<PortalHotKeyService>(options());
        VexoGlobalHotkeyManager manager(queue, service);
        EXPECT_EQ(manager.registerHotkey({4, kOptionCommand}, [] {}), std::nullopt);
        EXPECT_EQ(manager.registerHotkey({37, kOptionCommand}, [] {}), std::nullopt);
    }
    ASSERT_EQ(reported().size(), 1u);
    EXPECT_NE(reported()[0].find("org.freedesktop.portal.GlobalShortcuts"), std::string::npos) << reported()[0];
    EXPECT_NE(reported()[0].find("refused"), std::string::npos) << reported()[0];

    // With a fallback (X11 grabs through XWayland), the keys go there and its presses come back.
    reports.clear();
    auto fallback = std::make_shared<FakeHotKeyService>();
    auto withFallback = options();
    withFallback.fallback = fallback;
    auto service = std::make_shared<PortalHotKeyService>(withFallback);
    VexoGlobalHotkeyManager manager(queue, service);
    int presses = 0;
    ASSERT_EQ(manager.registerHotkey({4, kOptionCommand}, [&] { ++presses; }, "HUD"), 1u);
    ASSERT_EQ(fallback->registrations().size(), 1u);
    EXPECT_EQ(fallback->registrations().begin()->second.description, "HUD");
    EXPECT_TRUE(fallback->press(4, kOptionCommand));
    queue->drain();
    EXPECT_EQ(presses, 1);
    manager.unregister(1);
    EXPECT_TRUE(fallback->registrations().empty());
    ASSERT_EQ(reported().size(), 1u);
    EXPECT_NE(reported()[0].find("X11 key grabs stand in"), std::string::npos) << reported()[0];

    // A native Wayland client has no X window through which a grab could see a key: the keys are
    // refused, and the report ends with the client's note (why it is one, how the keys come back).
    for (const std::string note : {"it runs as one because XWayland failed.", ""}) {
        reports.clear();
        auto native = options();
        native.nativeWaylandClient = note;
        {
            auto nativeService = std::make_shared<PortalHotKeyService>(native);
            VexoGlobalHotkeyManager nativeManager(queue, nativeService);
            EXPECT_EQ(nativeManager.registerHotkey({4, kOptionCommand}, [] {}), std::nullopt);
        }
        ASSERT_EQ(reported().size(), 1u);
        const std::string unavailable = "the hot keys are unavailable to the application as a native Wayland client";
        EXPECT_TRUE(reported()[0].ends_with(note.empty() ? unavailable + "." : unavailable + "; " + note))
            << reported()[0];
        EXPECT_EQ(reported()[0].find("stand in"), std::string::npos) << reported()[0];
    }
}

TEST_F(PortalHotKeyServiceOnABus, WhenTheBusGoesTheServiceRunsOnAndTellsWhyTheNextBindFails) {
    std::string failure;
    auto portal = FakeDesktopPortal::start(bus.address(), true, failure);
    ASSERT_TRUE(portal) << failure;
    auto service = std::make_shared<PortalHotKeyService>(options());
    VexoGlobalHotkeyManager manager(queue, service);
    ASSERT_EQ(manager.registerHotkey({4, kOptionCommand}, [] {}, "HUD"), 1u);
    ASSERT_TRUE(portal->waitFor([](const auto& binds, const auto&) { return !binds.empty(); }));

    // The service's connection thread reads the end of the bus, which ends its loop (an error
    // thrown on that thread would end the whole program). A call still waiting for the portal is
    // answered with an error, and the change after it cannot be bound: either is told, once.
    bus.end();
    ASSERT_EQ(manager.registerHotkey({37, kOptionCommand}, [] {}, "Click-Through"), 2u);
    ASSERT_TRUE(eventually([&] { return !reported().empty(); })) << "the failed bind is told";
    EXPECT_TRUE(reported()[0].starts_with("Global hot keys: ")) << reported()[0];
    EXPECT_NE(reported()[0].find(" failed: "), std::string::npos) << reported()[0];
    EXPECT_EQ(reported().size(), 1u);
}

TEST_F(PortalHotKeyServiceOnABus, WithoutAnyPortalOrBusTheReasonIsToldOnce) {
    for (const bool bus_ : {true, false}) {
        reports.clear();
        auto options = this->options();
        if (!bus_) options.busAddress = "unix:path=/nonexistent/vexo-bus";
        auto service = std::make_shared<PortalHotKeyService>(options);
        EXPECT_EQ(service->registerHotKey(4, kOptionCommand, {1, 1}, "HUD"), std::nullopt);
        EXPECT_EQ(service->registerHotKey(37, kOptionCommand, {1, 2}, "L"), std::nullopt);
        EXPECT_EQ(reported().size(), 1u) << bus_;
    }
}

}  // namespace
}  // namespace vexo
