/*
 * Drives the global hotkey manager against a fake hotkey service and a main queue that runs
 * nothing until the test drains it, then checks the descriptor's JSON form and hashing and how the
 * X11 service turns key codes and modifier flags into X terms. The manager hands out numeric ids
 * and registers each chord with the service under its signature and that id. A press only queues
 * the action, so tests can unregister a hotkey or destroy the manager between the press and the
 * drain and see that nothing runs.
 */
#include <gtest/gtest.h>

#include <xcb/xproto.h>

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "VexoKit/System/FakeHotKeyService.hpp"
#include "VexoKit/System/ManualMainQueue.hpp"
#include "VexoKit/System/VexoGlobalHotkeyManager.hpp"
#include "VexoKit/System/VexoHotkeyDescriptor.hpp"
#include "VexoKit/System/X11HotKeyService.hpp"
#include "VexoKitCoreTests/HotkeyChords.hpp"

namespace vexo {
namespace {

using platform::FakeHotKeyService;
using platform::X11HotKeyService;

// Same modifier flags as the H chord; per the X11 test below, key codes 37 and 35 sit where L and
// P are.
constexpr VexoHotkeyDescriptor kOptionCommandL{37, VexoHotkeyDescriptor::cmdOptionFlag};
constexpr VexoHotkeyDescriptor kOptionCommandP{35, VexoHotkeyDescriptor::cmdOptionFlag};

// Each test gets a fresh queue and fake service, handed to the manager as shared pointers, so no
// registration or queued task carries over.
struct HotkeyFixture : ::testing::Test {
    std::shared_ptr<ManualMainQueue> queue = std::make_shared<ManualMainQueue>();
    std::shared_ptr<FakeHotKeyService> service = std::make_shared<FakeHotKeyService>();
};

using VexoGlobalHotkeyManagerTests = HotkeyFixture;

TEST_F(VexoGlobalHotkeyManagerTests, IdsCountUpAndAreNeverReused) {
    VexoGlobalHotkeyManager manager(queue, service);
    // Makes the fake fail exactly this key code and modifier pair, so the second registration
    // returns nullopt while still using up its id.
    service->refuse(kOptionCommandL.keyCode, kOptionCommandL.carbonModifiers);

    EXPECT_EQ(manager.registerHotkey(test::kOptionCommandH, [] {}), 1u);
    EXPECT_EQ(manager.registerHotkey(kOptionCommandL, [] {}), std::nullopt);  // refused: 2 is used up
    EXPECT_EQ(manager.registerHotkey(kOptionCommandP, [] {}), 3u);

    const auto registered = service->registrations();
    ASSERT_EQ(registered.size(), 2u);
    // The fake records the raw key code 4 and flags 0x900 (2304, the cmdOptionFlag value) with an
    // id pair of the manager's signature and the issued number 1.
    EXPECT_EQ(registered.begin()->second,
              (FakeHotKeyService::Registration{4, 0x900, {VexoGlobalHotkeyManager::signature, 1}, ""}));

    manager.unregister(99);  // never issued
    manager.unregister(1);
    manager.unregister(1);  // already gone
    // Unknown and repeated ids are ignored; only id 1's removal changes the count from 2 to 1.
    EXPECT_EQ(service->registrations().size(), 1u);

    manager.unregisterAll();
    EXPECT_TRUE(service->registrations().empty());
    // The counter survives unregisterAll: ids 1 to 3 were issued, so the next is 4.
    EXPECT_EQ(manager.registerHotkey(test::kOptionCommandH, [] {}), 4u);
}

TEST_F(VexoGlobalHotkeyManagerTests, APressRunsItsActionOnTheMainQueue) {
    VexoGlobalHotkeyManager manager(queue, service);
    std::vector<std::string> ran;
    ASSERT_EQ(manager.registerHotkey(test::kOptionCommandH, [&] { ran.push_back("H"); }), 1u);
    ASSERT_EQ(manager.registerHotkey(kOptionCommandP, [&] { ran.push_back("P"); }), 2u);

    EXPECT_TRUE(service->press(4, 0x900));
    EXPECT_TRUE(service->press(35, 0x900));
    EXPECT_TRUE(service->press(4, 0x900));
    EXPECT_TRUE(ran.empty());  // nothing runs on the service's thread
    // Three presses queued three tasks, and they run in press order.
    EXPECT_EQ(queue->drain(), 3u);
    EXPECT_EQ(ran, (std::vector<std::string>{"H", "P", "H"}));

    // A press whose key is unregistered before the main queue gets to it runs nothing.
    ran.clear();
    EXPECT_TRUE(service->press(4, 0x900));
    manager.unregister(1);
    // The task queued before the unregister still runs (count 1) but finds no action for id 1.
    EXPECT_EQ(queue->drain(), 1u);
    EXPECT_TRUE(ran.empty());
    // With id 1 gone, the fake has no registration matching the chord and reports the press as not
    // handled.
    EXPECT_FALSE(service->press(4, 0x900));
}

TEST_F(VexoGlobalHotkeyManagerTests, DeclinesOtherSignaturesAndLeavesNothingBehind) {
    auto manager = std::make_unique<VexoGlobalHotkeyManager>(queue, service);
    int ran = 0;
    ASSERT_EQ(manager->registerHotkey(test::kOptionCommandH, [&] { ++ran; }), 1u);

    EXPECT_FALSE(service->deliverForeign({0x41424344, 1}));  // "ABCD"
    EXPECT_EQ(queue->pendingCount(), 0u);

    // A press already queued when the manager goes away runs nothing either.
    EXPECT_TRUE(service->press(4, 0x900));
    manager.reset();
    EXPECT_TRUE(service->registrations().empty());
    // After destruction even the manager's own signature with id 1 is declined.
    EXPECT_FALSE(service->deliverForeign({VexoGlobalHotkeyManager::signature, 1}));
    queue->drain();
    EXPECT_EQ(ran, 0);
}

TEST(VexoHotkeyDescriptor, CodesAsKeyCodeAndCarbonModifiers) {
    EXPECT_EQ(VexoHotkeyDescriptor::cmdShiftFlag, 768u);
    EXPECT_EQ(VexoHotkeyDescriptor::cmdOptionFlag, 2304u);
    EXPECT_EQ(toJSON(test::kOptionCommandH).dump(), R"({"carbonModifiers":2304,"keyCode":4})");
    // The extra "note" field is ignored when decoding.
    EXPECT_EQ(fromJSON<VexoHotkeyDescriptor>(Json::parse(R"({"keyCode":37,"carbonModifiers":768,"note":"x"})")),
              (VexoHotkeyDescriptor{37, 768}));

    // Each input is rejected: a missing field, a negative code, 4294967296 (one past the 32-bit
    // range) and a code given as a string.
    for (const char* bad : {R"({"keyCode":4})", R"({"carbonModifiers":2304})", R"({"keyCode":-1,"carbonModifiers":0})",
                            R"({"keyCode":4294967296,"carbonModifiers":0})", R"({"keyCode":"4","carbonModifiers":0})"}) {
        EXPECT_THROW(fromJSON<VexoHotkeyDescriptor>(Json::parse(bad)), JSONDecodingError) << bad;
    }

    // {4, 0x900} equals kOptionCommandH, while {0x900, 4} swaps the fields and is a different
    // descriptor, so the set holds 2.
    const std::unordered_set<VexoHotkeyDescriptor> set{test::kOptionCommandH, {4, 0x900}, {0x900, 4}};
    EXPECT_EQ(set.size(), 2u);
}

TEST(X11HotKeyService, TakesKeysByPositionAndMapsTheModifiers) {
    // Linux input code + 8: H 35, L 38, P 25, Return 28, Escape 1, Left arrow 105.
    EXPECT_EQ(X11HotKeyService::keycodeFor(4), 43);
    EXPECT_EQ(X11HotKeyService::keycodeFor(37), 46);
    EXPECT_EQ(X11HotKeyService::keycodeFor(35), 33);
    EXPECT_EQ(X11HotKeyService::keycodeFor(36), 36);
    EXPECT_EQ(X11HotKeyService::keycodeFor(53), 9);
    EXPECT_EQ(X11HotKeyService::keycodeFor(123), 113);
    // Codes with no entry in the table give nullopt rather than a keycode.
    EXPECT_EQ(X11HotKeyService::keycodeFor(52), std::nullopt);
    EXPECT_EQ(X11HotKeyService::keycodeFor(1000), std::nullopt);

    EXPECT_EQ(X11HotKeyService::modifiersFor(VexoHotkeyDescriptor::cmdOptionFlag), XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1);
    EXPECT_EQ(X11HotKeyService::modifiersFor(VexoHotkeyDescriptor::cmdShiftFlag), XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT);
    EXPECT_EQ(X11HotKeyService::modifiersFor(0x1000), XCB_MOD_MASK_4);
    EXPECT_EQ(X11HotKeyService::modifiersFor(0x400), 0);  // Caps Lock is no part of a combination
}

TEST(X11HotKeyService, WithoutADisplayEveryRegistrationIsRefused) {
    auto queue = std::make_shared<ManualMainQueue>();
    // Built with no display, so the manager's registration below is refused.
    auto service = std::make_shared<X11HotKeyService>(std::nullopt);
    EXPECT_FALSE(service->isConnected());
    VexoGlobalHotkeyManager manager(queue, service);
    EXPECT_EQ(manager.registerHotkey(test::kOptionCommandH, [] {}), std::nullopt);
    // A display nobody serves is no display either.
    EXPECT_FALSE(X11HotKeyService(std::string(":64999")).isConnected());
}

}  // namespace
}  // namespace vexo
