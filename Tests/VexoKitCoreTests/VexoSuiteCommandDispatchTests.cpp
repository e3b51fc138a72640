/*
 * Tests the command bus that carries a suite command from one application to another. Each route
 * is checked in turn: the target PID check comes first. Headless kinds then run the target's
 * command-line tool, or fall back to a pending-command file plus a wake-up notification when the
 * target is running. Window kinds use the file route, with activation or a launch of the installed
 * bundle. A fixture wires the bus to a temporary directory, a fake notification center and a fake
 * workspace, so each route shows up as a pending file, a recorded post, an activation or an opened
 * path. Later tests cover listeners (delayed first look, stale commands, cancellation, a real
 * session bus) and show that completions, received commands and data-change callbacks wait on an
 * installed main queue until it is drained.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "KitTestSupport.hpp"
#include "Platform/DistributedNotificationCenter/FakeDistributedNotificationCenter.hpp"
#include "Platform/DistributedNotificationCenter/LinuxDistributedNotificationCenter.hpp"
#include "Platform/Workspace/FakeWorkspace.hpp"
#include "Support/Eventually.hpp"
#include "SuiteToolFixture.hpp"
#include "VexoKit/System/ManualMainQueue.hpp"
#include "VexoKit/System/VexoSuiteCLIBridge.hpp"
#include "VexoKit/System/VexoSuiteCommandBus.hpp"

namespace vexo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using App = VexoSuiteApp;

// Each factory result is built in both languages. The English one must equal the expected record
// field for field; the Turkish one must match it except for its summary.
TEST(VexoSuiteCommandResult, TheBusesResultsInEnglishAndTurkish) {
    using R = VexoSuiteCommandResult;
    using T = VexoSuiteCommandTransport;
    const auto kind = VexoSuiteCommandKind::memraSmartOffload;
    const auto memra = App::vexoMemra;
    // One row per factory: the English and Turkish results, the record the English one must equal,
    // and the summary the Turkish one carries instead.
    struct Case {
        R english;
        R turkish;
        R expected;
        const char* turkishSummary;
    };
    // In the expected records the exit codes are 2 for a bad PID, 127 when no CLI route exists, 1
    // for other failures and 0 on success.
    const std::vector<Case> cases{
        {R::invalidTargetPID(VexoLanguage::en),
         R::invalidTargetPID(VexoLanguage::tr),
         {false, 2, "", "Invalid target PID.", T::unavailable(), "Invalid target process ID."},
         "Geçersiz hedef süreç kimliği."},
        {R::silentDelivery(kind, memra, VexoLanguage::en),
         R::silentDelivery(kind, memra, VexoLanguage::tr),
         {true, 0, "", "", T::liveDaemonSilentIPC(), "Sent memraSmartOffload silently to running VexoMemra."},
         "VexoMemra arka plan işlemine sessizce iletildi."},
        {R::enqueueFailure(memra, VexoLanguage::en),
         R::enqueueFailure(memra, VexoLanguage::tr),
         {false, 1, "", "Failed to enqueue silent IPC command.", T::liveDaemonSilentIPC(),
          "Failed to send command to VexoMemra."},
         "VexoMemra uygulamasına komut gönderilemedi."},
        {R::noRoute(memra, VexoLanguage::en),
         R::noRoute(memra, VexoLanguage::tr),
         {false, 127, "", "VexoMemra CLI is unavailable and VexoMemra is not running.", T::unavailable(),
          "VexoMemra CLI not found and app is not running in background."},
         "VexoMemra CLI bulunamadı ve arka planda çalışmıyor."},
        {R::dispatched(VexoSuiteCommandKind::haltInspectPID, App::vexoHalt, T::guiLaunch(), VexoLanguage::en),
         R::dispatched(VexoSuiteCommandKind::haltInspectPID, App::vexoHalt, T::guiLaunch(), VexoLanguage::tr),
         {true, 0, "", "", T::guiLaunch(), "Dispatched haltInspectPID to VexoHalt."},
         "VexoHalt uygulamasına iletildi."},
        {R::unavailable(App::vexoHalt, VexoLanguage::en),
         R::unavailable(App::vexoHalt, VexoLanguage::tr),
         {false, 1, "", "VexoHalt is not installed or unavailable.", T::unavailable(), "VexoHalt is not installed."},
         "VexoHalt kurulu değil."},
        {R::cliNotFound(memra, VexoLanguage::en),
         R::cliNotFound(memra, VexoLanguage::tr),
         {false, 127, "", "VexoMemra CLI binary not found.", T::unavailable(), "VexoMemra CLI is not installed."},
         "VexoMemra CLI aracı kurulu değil."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.english, c.expected);
        // Starts from a copy of the expected record, so the Turkish comparison still checks the
        // transport, exit code and every other field.
        auto turkish = c.expected;
        turkish.summary = c.turkishSummary;
        EXPECT_EQ(c.turkish, turkish);
    }
}

// Fixture that builds a fresh bus per test over a temporary base directory and fake platform
// services; home, installTool and recordedArguments come from SuiteToolFixture.
class VexoSuiteCommandDispatchTest : public test::SuiteToolFixture {
protected:
    /// Runs `execute` and waits for its completion.
    VexoSuiteCommandResult execute(VexoSuiteCommandKind kind, App to, std::optional<std::int32_t> pid = std::nullopt,
                                   bool launchIfNeeded = false, bool bringToFront = false) {
        // The promise lets the helper block until the completion fires, whenever and on whatever
        // thread the bus runs it.
        std::promise<VexoSuiteCommandResult> promise;
        auto future = promise.get_future();
        // Always sends as VexoKesra with the bridge's standard timeout. The second nullopt is the
        // payload slot, the one the session-bus test fills with "sustained".
        bus.execute(kind, App::vexoKesra, to, pid, std::nullopt, std::nullopt, launchIfNeeded, bringToFront, {},
                    VexoSuiteCLIBridge::standardTimeoutSeconds,
                    [&promise](const VexoSuiteCommandResult& result) { promise.set_value(result); });
        // A timeout only records a failure; future.get() below still blocks until a value arrives.
        if (future.wait_for(20s) != std::future_status::ready) ADD_FAILURE() << "execute never completed";
        return future.get();
    }
    // Synchronous counterpart of execute. It reports whether some route took the command, and it
    // does not wait for a tool to finish (see the headless test).
    bool send(VexoSuiteCommandKind kind, App to, std::optional<std::int32_t> pid = std::nullopt,
              bool launchIfNeeded = false, bool bringToFront = false) {
        return bus.send(kind, App::vexoKesra, to, pid, std::nullopt, std::nullopt, launchIfNeeded, bringToFront);
    }

    // Adds a fake running process whose localized name is the app's raw value. Its PID is 100 plus
    // the enum value, which keeps each app's PID distinct.
    void setRunning(App app) {
        workspace.running.push_back({100 + static_cast<int>(app), std::nullopt, std::string(rawValue(app))});
    }
    // An empty Applications/<raw>.app directory under home is enough for the bus to treat the app
    // as installed; the launch test expects this exact path to be opened.
    void install(App app) { fs::create_directories(home / "Applications" / (std::string(rawValue(app)) + ".app")); }
    // Peeks at the pending command as of now without taking it; nullopt when nothing is pending
    // for app.
    std::optional<VexoSuiteCommandEnvelope> pending(App app) {
        return bus.peekPendingCommand(app, std::chrono::system_clock::now(), 25);
    }
    // Deletes the pending file so a later step can show that a fresh one is written.
    void removePending(App app) { fs::remove(bus.pendingFile(app)); }
    /// Waits until `file` exists (or is gone, with `present` false); false after 30 s.
    static bool eventuallyExists(const fs::path& file, bool present = true) {
        return test::eventually([&] { return fs::exists(file) == present; }, 30s);
    }
    // Every post the fake center has recorded so far, in order.
    std::vector<platform::FakeDistributedNotificationCenter::Posted> wakeUps() const { return center.posted(); }
    // The post that wakes a listener of app: the bus's notification name for it and an empty
    // string.
    static platform::FakeDistributedNotificationCenter::Posted wakeUp(App app) {
        return {VexoSuiteCommandBus::notificationName(app), ""};
    }

    test::TempDir base;
    platform::FakeDistributedNotificationCenter center;
    platform::FakeWorkspace workspace;
    // Declared last so its constructor sees the directory, center and workspace already built, and
    // so it is destroyed before them.
    VexoSuiteCommandBus bus{base.path(), center, workspace};
};

// PIDs 1, 0 and negative numbers are refused by both send and execute before any file or wake-up.
// 2 is the smallest PID accepted, and passing no PID is also fine for this kind.
TEST_F(VexoSuiteCommandDispatchTest, ATargetPIDBelowTwoStopsEverything) {
    setRunning(App::vexoHalt);
    for (const std::int32_t pid : {1, 0, -4242}) {
        EXPECT_FALSE(send(VexoSuiteCommandKind::haltInspectPID, App::vexoHalt, pid));
        EXPECT_EQ(execute(VexoSuiteCommandKind::haltInspectPID, App::vexoHalt, pid),
                  VexoSuiteCommandResult::invalidTargetPID(VexoLanguage::en));
    }
    // Nothing was written or posted for any refused PID.
    EXPECT_EQ(pending(App::vexoHalt), std::nullopt);
    EXPECT_TRUE(wakeUps().empty());

    EXPECT_TRUE(send(VexoSuiteCommandKind::haltInspectPID, App::vexoHalt, 2));
    EXPECT_EQ(pending(App::vexoHalt)->targetPID, 2);
    // No PID at all is not treated as an invalid one.
    EXPECT_TRUE(send(VexoSuiteCommandKind::haltInspectPID, App::vexoHalt));
}

// With a tool installed, a headless kind runs it and nothing else. send returns before the tool
// exits. execute reports the tool's JSON message and exit code. A failing tool gets no fallback to
// the file, a wake-up, activation or a launch.
TEST_F(VexoSuiteCommandDispatchTest, AHeadlessKindRunsTheToolAndNothingElse) {
    setRunning(App::vexoMemra);
    const auto marker = home / "ran";
    const auto release = home / "release";
    // The tool goes on once the test lets it (after 20 s at most, within its watchdog's 45 s), then
    // leaves its marker.
    installTool("vexomemra-cli", "i=0; while [ ! -e '" + release.string() +
                                     "' ] && [ $i -lt 400 ]; do sleep 0.05; i=$((i + 1)); done; "
                                     "echo '{\"message\": \"Offloaded 2 apps\"}'; touch '" +
                                     marker.string() + "'");

    // send returns true while the tool is still looping on the missing release file.
    EXPECT_TRUE(send(VexoSuiteCommandKind::memraSmartOffload, App::vexoMemra));
    EXPECT_FALSE(fs::exists(marker));  // does not wait for the tool
    test::writeFile(release, "");
    EXPECT_TRUE(eventuallyExists(marker));
    // The offload kind maps to these exact tool arguments.
    EXPECT_EQ(recordedArguments(), (std::vector<std::string>{"offload", "--mode", "gentle", "--json"}));

    // The release file still exists, so this run finishes at once; execute waits for it and takes
    // the summary from the JSON "message" key.
    const auto result = execute(VexoSuiteCommandKind::memraSmartOffload, App::vexoMemra);
    EXPECT_EQ(result.transport, VexoSuiteCommandTransport::cli("vexomemra-cli"));
    EXPECT_EQ(result.summary, "Offloaded 2 apps");

    // A tool that fails is not followed by the file route.
    installTool("vexomemra-cli", "exit 4");
    // The tool's own exit status, 4, becomes the result's exit code.
    EXPECT_EQ(execute(VexoSuiteCommandKind::memraSmartOffload, App::vexoMemra).exitCode, 4);
    EXPECT_EQ(pending(App::vexoMemra), std::nullopt);
    EXPECT_TRUE(wakeUps().empty());
    EXPECT_TRUE(workspace.activated.empty());
    EXPECT_TRUE(workspace.opened.empty());
}

// Without a tool, a running target gets a pending file plus a wake-up. send and execute both take
// this silent route, and nothing is activated.
TEST_F(VexoSuiteCommandDispatchTest, AHeadlessKindWithoutToolGoesSilentlyToTheRunningTarget) {
    setRunning(App::vexoMemra);
    EXPECT_TRUE(send(VexoSuiteCommandKind::memraSmartOffload, App::vexoMemra));
    const auto sent = pending(App::vexoMemra);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->kind, VexoSuiteCommandKind::memraSmartOffload);
    // The envelope records the sending application passed by the fixture.
    EXPECT_EQ(sent->sourceApp, App::vexoKesra);
    EXPECT_EQ(wakeUps(), std::vector{wakeUp(App::vexoMemra)});

    // Removed so each execute below must write the file again.
    removePending(App::vexoMemra);
    EXPECT_EQ(execute(VexoSuiteCommandKind::memraSmartOffload, App::vexoMemra),
              VexoSuiteCommandResult::silentDelivery(VexoSuiteCommandKind::memraSmartOffload, App::vexoMemra,
                                                     VexoLanguage::en));
    EXPECT_EQ(execute(VexoSuiteCommandKind::memraSmartOffload, App::vexoMemra).summary,
              "Sent memraSmartOffload silently to running VexoMemra.");
    EXPECT_TRUE(pending(App::vexoMemra));
    // One wake-up from send and one from each of the two execute calls: 3.
    EXPECT_EQ(wakeUps().size(), 3u);
    EXPECT_TRUE(workspace.activated.empty());
}

// A headless kind with neither tool nor running target fails with 127, even with launching and
// bringing to front allowed, and the installed bundle is never opened.
TEST_F(VexoSuiteCommandDispatchTest, AHeadlessKindNeverLaunchesItsTarget) {
    install(App::vexoMemra);
    EXPECT_FALSE(send(VexoSuiteCommandKind::memraThawAll, App::vexoMemra, std::nullopt, true, true));
    const auto result = execute(VexoSuiteCommandKind::memraThawAll, App::vexoMemra, std::nullopt, true, true);
    EXPECT_EQ(result.exitCode, 127);
    EXPECT_EQ(result.summary, "VexoMemra CLI not found and app is not running in background.");
    EXPECT_EQ(pending(App::vexoMemra), std::nullopt);
    EXPECT_TRUE(workspace.opened.empty());
    EXPECT_TRUE(wakeUps().empty());
}

// An overlay kind is delivered without activation even when bringToFront is set. An openUI kind
// activates its running target.
TEST_F(VexoSuiteCommandDispatchTest, OnlyAWindowKindBringsARunningTargetToTheFront) {
    setRunning(App::vexoHalt);
    setRunning(App::vexoMemra);
    EXPECT_TRUE(send(VexoSuiteCommandKind::haltToggleQuickHUD, App::vexoHalt, std::nullopt, false, true));
    EXPECT_TRUE(pending(App::vexoHalt));
    EXPECT_TRUE(workspace.activated.empty());

    EXPECT_TRUE(send(VexoSuiteCommandKind::memraOpenDiskLab, App::vexoMemra, std::nullopt, false, true));
    EXPECT_TRUE(pending(App::vexoMemra));
    // Only the openUI delivery activated anything.
    ASSERT_EQ(workspace.activated.size(), 1u);
    EXPECT_EQ(workspace.activated[0].localizedName, "VexoMemra");
    // Both deliveries woke their targets, in send order.
    EXPECT_EQ(wakeUps(), (std::vector{wakeUp(App::vexoHalt), wakeUp(App::vexoMemra)}));

    // The running target gets a silent delivery, and with bringToFront false nothing more is
    // activated.
    EXPECT_EQ(execute(VexoSuiteCommandKind::memraOpenDiskLab, App::vexoMemra),
              VexoSuiteCommandResult::dispatched(VexoSuiteCommandKind::memraOpenDiskLab, App::vexoMemra,
                                                 VexoSuiteCommandTransport::liveDaemonSilentIPC(), VexoLanguage::en));
    EXPECT_EQ(workspace.activated.size(), 1u);  // not asked to come to the front this time
    EXPECT_TRUE(workspace.opened.empty());
}

// When launching is allowed, a window kind opens the installed bundle and leaves the file for it.
// Without permission it reports unavailable, and a failed open counts as no delivery.
TEST_F(VexoSuiteCommandDispatchTest, AWindowKindLaunchesAnInstalledTargetWhenAllowed) {
    install(App::vexoHalt);
    EXPECT_TRUE(send(VexoSuiteCommandKind::haltInspectPID, App::vexoHalt, 4242, true, true));
    EXPECT_EQ(pending(App::vexoHalt)->targetPID, 4242);
    // The bundle made by install is opened, and no wake-up is posted on this route.
    EXPECT_EQ(workspace.opened, std::vector{home / "Applications/VexoHalt.app"});
    EXPECT_TRUE(wakeUps().empty());

    EXPECT_EQ(execute(VexoSuiteCommandKind::haltInspectPID, App::vexoHalt, 4242, true).transport,
              VexoSuiteCommandTransport::guiLaunch());
    // execute opened the bundle a second time.
    EXPECT_EQ(workspace.opened.size(), 2u);

    removePending(App::vexoHalt);
    // With launching off, the not-running target is unavailable and nothing is written.
    EXPECT_FALSE(send(VexoSuiteCommandKind::haltInspectPID, App::vexoHalt, 4242, false));
    EXPECT_EQ(execute(VexoSuiteCommandKind::haltInspectPID, App::vexoHalt, 4242, false),
              VexoSuiteCommandResult::unavailable(App::vexoHalt, VexoLanguage::en));
    EXPECT_EQ(pending(App::vexoHalt), std::nullopt);

    // A bundle that can't even be started is no delivery.
    workspace.openSucceeds = false;
    EXPECT_FALSE(send(VexoSuiteCommandKind::haltInspectPID, App::vexoHalt, 4242, true));
    EXPECT_EQ(execute(VexoSuiteCommandKind::haltInspectPID, App::vexoHalt, 4242, true).exitCode, 1);

    // Not installed.
    EXPECT_FALSE(send(VexoSuiteCommandKind::memraOpenDiskLab, App::vexoMemra, std::nullopt, true));
    EXPECT_EQ(execute(VexoSuiteCommandKind::memraOpenDiskLab, App::vexoMemra, std::nullopt, true).summary,
              "VexoMemra is not installed.");
    EXPECT_EQ(pending(App::vexoMemra), std::nullopt);
}

TEST_F(VexoSuiteCommandDispatchTest, AFailedWriteIsReported) {
    // A plain file in place of the Commands folder makes the pending-file write fail.
    test::writeFile(base / "Commands", "a file where the folder should be");
    setRunning(App::vexoMemra);
    // Both a headless and a window kind report failure, and no wake-up follows a failed write.
    EXPECT_FALSE(send(VexoSuiteCommandKind::memraSmartOffload, App::vexoMemra));
    EXPECT_EQ(execute(VexoSuiteCommandKind::memraSmartOffload, App::vexoMemra),
              VexoSuiteCommandResult::enqueueFailure(App::vexoMemra, VexoLanguage::en));
    EXPECT_FALSE(send(VexoSuiteCommandKind::memraOpenDiskLab, App::vexoMemra));
    EXPECT_EQ(execute(VexoSuiteCommandKind::memraOpenDiskLab, App::vexoMemra).exitCode, 1);
    EXPECT_TRUE(wakeUps().empty());
}

/// Envelope for VexoKesra, `age` old.
VexoSuiteCommandEnvelope commandForKesra(std::chrono::seconds age) {
    // A fresh random id keeps each envelope distinct, so tests can tell which one arrived.
    return {UUID::random(),
            std::chrono::system_clock::now() - age,
            App::vexoMemra,
            App::vexoKesra,
            VexoSuiteCommandKind::kesraOpenThermalsPower,
            std::nullopt,
            std::nullopt,
            std::nullopt};
}

/// Collects what a listener receives, from whatever thread.
struct Received {
    // Guards envelopes and times, which the handler may fill on another thread while the test
    // reads them.
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<VexoSuiteCommandEnvelope> envelopes;
    // Arrival times on the steady clock, used to measure when the first look happens.
    std::vector<std::chrono::steady_clock::time_point> times;
    // The handler captures this, so the Received must outlive every listener using it.
    VexoSuiteCommandBus::Handler handler() {
        return [this](const VexoSuiteCommandEnvelope& envelope) {
            {
                const std::lock_guard lock(mutex);
                envelopes.push_back(envelope);
                times.push_back(std::chrono::steady_clock::now());
            }
            // Notifies after unlocking, so a woken waiter can take the mutex at once.
            arrived.notify_all();
        };
    }
    std::size_t count() {
        const std::lock_guard lock(mutex);
        return envelopes.size();
    }
    /// Waits until at least `expected` commands arrived; false after 30 s.
    bool waitForCount(std::size_t expected) {
        std::unique_lock lock(mutex);
        // The predicate guards against spurious wake-ups and against arrivals before the wait
        // began.
        return arrived.wait_for(lock, 30s, [&] { return envelopes.size() >= expected; });
    }
};

// A command queued before the listener starts is delivered only at the listener's first look, at
// least 0.34 s after start, and its file is then removed. Later wake-ups deliver at once, and
// cancel stops delivery.
TEST_F(VexoSuiteCommandDispatchTest, AListenerPicksUpAnEarlierCommandAfterAThirdOfASecond) {
    const auto command = commandForKesra(10s);
    ASSERT_TRUE(bus.enqueue(command));
    Received received;
    const auto start = std::chrono::steady_clock::now();
    auto listening = bus.startListening(App::vexoKesra, received.handler());
    // startListening itself delivers nothing.
    EXPECT_EQ(received.count(), 0u);
    ASSERT_TRUE(received.waitForCount(1));
    ASSERT_EQ(received.count(), 1u);
    EXPECT_EQ(received.envelopes[0].id, command.id);  // the timestamp travels in whole seconds
    // 340 ms leaves slack below the 0.35 s first look.
    EXPECT_GE(received.times[0] - start, 340ms);
    EXPECT_FALSE(fs::exists(bus.pendingFile(App::vexoKesra)));

    // Each wake-up takes the newest command once.
    ASSERT_TRUE(bus.enqueue(commandForKesra(0s)));
    // Two wake-ups for one command deliver it only once. The count is checked right away because,
    // with no main queue, delivery happens inside postWakeUp.
    bus.postWakeUp(App::vexoKesra);
    bus.postWakeUp(App::vexoKesra);
    EXPECT_EQ(received.count(), 2u);

    // Once cancelled nothing more arrives.
    listening.cancel();
    ASSERT_TRUE(bus.enqueue(commandForKesra(0s)));
    bus.postWakeUp(App::vexoKesra);
    EXPECT_EQ(received.count(), 2u);
    EXPECT_TRUE(fs::exists(bus.pendingFile(App::vexoKesra)));
}

// Cancelling from inside the handler must not deadlock. Only the first command arrives, and the
// second stays pending.
TEST_F(VexoSuiteCommandDispatchTest, AHandlerMayEndItsOwnListener) {
    Received received;
    // Declared before the assignment so the lambda can capture it by reference.
    VexoSuiteCommandBus::Observation listening;
    listening = bus.startListening(App::vexoKesra, [&](const VexoSuiteCommandEnvelope& envelope) {
        received.handler()(envelope);
        listening.cancel();
    });
    ASSERT_TRUE(bus.enqueue(commandForKesra(0s)));
    bus.postWakeUp(App::vexoKesra);
    ASSERT_TRUE(bus.enqueue(commandForKesra(0s)));
    bus.postWakeUp(App::vexoKesra);
    std::this_thread::sleep_for(500ms);  // past the first look
    EXPECT_EQ(received.count(), 1u);
    EXPECT_TRUE(fs::exists(bus.pendingFile(App::vexoKesra)));
}

// A 30 s old command is taken and removed at the first look, but it is not handed to the handler.
TEST_F(VexoSuiteCommandDispatchTest, AListenerDiscardsAStaleCommand) {
    ASSERT_TRUE(bus.enqueue(commandForKesra(30s)));
    Received received;
    auto listening = bus.startListening(App::vexoKesra, received.handler());
    EXPECT_TRUE(eventuallyExists(bus.pendingFile(App::vexoKesra), false));  // taken by the first look
    listening.cancel();  // waits for a delivery under way
    EXPECT_EQ(received.count(), 0u);
}

// Cancelling before the 0.35 s first look leaves a 1 s old command in place; 700 ms is well past
// when that look would have run.
TEST_F(VexoSuiteCommandDispatchTest, AListenerCancelledBeforeItsFirstLookTakesNothing) {
    ASSERT_TRUE(bus.enqueue(commandForKesra(1s)));
    Received received;
    bus.startListening(App::vexoKesra, received.handler()).cancel();
    std::this_thread::sleep_for(700ms);
    EXPECT_EQ(received.count(), 0u);
    EXPECT_TRUE(fs::exists(bus.pendingFile(App::vexoKesra)));
}

// Two buses with separate real notification centers share one base path. The sender's post over
// the session bus wakes the receiver's listener, which gets the payload and clears the file.
TEST_F(VexoSuiteCommandDispatchTest, ACommandSentOverTheSessionBusReachesTheListener) {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) GTEST_SKIP() << "no session bus";
    platform::LinuxDistributedNotificationCenter senderCenter;
    platform::LinuxDistributedNotificationCenter receiverCenter;
    VexoSuiteCommandBus sender(base.path(), senderCenter, workspace);
    VexoSuiteCommandBus receiver(base.path(), receiverCenter, workspace);
    // Marks VexoKesra running in the shared fake workspace, so send takes the file route.
    setRunning(App::vexoKesra);

    std::mutex mutex;
    std::condition_variable arrived;
    std::optional<VexoSuiteCommandEnvelope> received;
    auto listening = receiver.startListening(App::vexoKesra, [&](const VexoSuiteCommandEnvelope& envelope) {
        const std::lock_guard lock(mutex);
        received = envelope;
        arrived.notify_all();
    });
    std::this_thread::sleep_for(500ms);  // past the listener's first look
    ASSERT_TRUE(sender.send(VexoSuiteCommandKind::kesraStartThermalBenchmark, App::vexoMemra, App::vexoKesra,
                            std::nullopt, std::nullopt, "sustained", false, true));
    std::unique_lock lock(mutex);
    ASSERT_TRUE(arrived.wait_for(lock, 30s, [&] { return received.has_value(); }));
    EXPECT_EQ(received->kind, VexoSuiteCommandKind::kesraStartThermalBenchmark);
    EXPECT_EQ(received->payload, "sustained");
    EXPECT_FALSE(fs::exists(receiver.pendingFile(App::vexoKesra)));
}

// With a main queue given at construction, nothing reaches callers until the queue is drained.
// execute's window path, a listener's first look, a wake-up delivery and a data-change callback
// each become one queued job.
TEST_F(VexoSuiteCommandDispatchTest, ResultsAndReceivedCommandsArriveOnTheMainThread) {
    const auto queue = std::make_shared<ManualMainQueue>();
    VexoSuiteCommandBus mainBus(base.path(), center, workspace, queue);
    setRunning(App::vexoHalt);

    std::optional<VexoSuiteCommandResult> result;
    mainBus.execute(VexoSuiteCommandKind::haltToggleQuickHUD, App::vexoKesra, App::vexoHalt, std::nullopt, std::nullopt,
                    std::nullopt, false, false, {}, 45, [&](const VexoSuiteCommandResult& r) { result = r; });
    EXPECT_FALSE(result);
    EXPECT_EQ(pending(App::vexoHalt), std::nullopt);  // the whole window path waits for the main thread
    // The single job writes the file and then completes.
    EXPECT_EQ(queue->drain(), 1u);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->succeeded);
    EXPECT_TRUE(pending(App::vexoHalt));

    Received received;
    auto listening = mainBus.startListening(App::vexoKesra, received.handler());
    // The first look of the listener, 0.35 s after its start, is queued like the rest.
    ASSERT_TRUE(queue->waitForJob(30s));
    EXPECT_EQ(queue->drain(), 1u);
    EXPECT_EQ(received.count(), 0u);

    ASSERT_TRUE(mainBus.enqueue(commandForKesra(0s)));
    mainBus.postWakeUp(App::vexoKesra);
    // The wake-up only queued the delivery.
    EXPECT_EQ(received.count(), 0u);
    EXPECT_EQ(queue->drain(), 1u);
    EXPECT_EQ(received.count(), 1u);

    int changes = 0;
    // The observation stays alive to the end of the test; the callback counts changes.
    auto observation = mainBus.observeDataChanged(App::vexoHalt, [&] { ++changes; });
    // Posted through the fake center the bus observes, so the change is seen without a session
    // bus.
    VexoSuiteCLIBridge::postDataChanged(App::vexoHalt, center);
    EXPECT_EQ(changes, 0);
    queue->drain();
    EXPECT_EQ(changes, 1);
}

// Listeners and observers started before setMainQueue also move to the queue, and removing the
// queue makes callbacks run at once again.
TEST_F(VexoSuiteCommandDispatchTest, AQueueInstalledLaterCarriesResultsCommandsAndChanges) {
    setRunning(App::vexoHalt);
    // Started before any queue is installed: they follow the queue installed afterwards.
    // The listener's first look finds only a stale command, which it discards.
    ASSERT_TRUE(bus.enqueue(commandForKesra(30s)));
    Received received;
    auto listening = bus.startListening(App::vexoKesra, received.handler());
    int changes = 0;
    auto observation = bus.observeDataChanged(App::vexoHalt, [&] { ++changes; });
    // Waiting for the stale file to vanish shows the first look ran before any queue existed, so
    // it is not among the drained jobs.
    ASSERT_TRUE(eventuallyExists(bus.pendingFile(App::vexoKesra), false));  // past the first look

    const auto queue = std::make_shared<ManualMainQueue>();
    bus.setMainQueue(queue);
    std::optional<VexoSuiteCommandResult> result;
    bus.execute(VexoSuiteCommandKind::haltToggleQuickHUD, App::vexoKesra, App::vexoHalt, std::nullopt, std::nullopt,
                std::nullopt, false, false, {}, 45, [&](const VexoSuiteCommandResult& r) { result = r; });
    ASSERT_TRUE(bus.enqueue(commandForKesra(0s)));
    bus.postWakeUp(App::vexoKesra);
    VexoSuiteCLIBridge::postDataChanged(App::vexoHalt, center);
    EXPECT_FALSE(result);
    EXPECT_EQ(received.count(), 0u);
    EXPECT_EQ(changes, 0);
    // Three jobs: the execute path, the wake-up delivery and the data change.
    EXPECT_EQ(queue->drain(), 3u);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->succeeded);
    EXPECT_EQ(received.count(), 1u);
    EXPECT_EQ(changes, 1);

    // Taken away again: at once on the calling thread.
    bus.setMainQueue(nullptr);
    VexoSuiteCLIBridge::postDataChanged(App::vexoHalt, center);
    EXPECT_EQ(changes, 2);
    // The change ran directly and left nothing on the old queue.
    EXPECT_EQ(queue->pendingCount(), 0u);
}

// The process-wide shared bus uses whatever queue the application installs, so a completion
// started on another thread runs on the thread that drains it.
TEST(VexoSuiteCommandBusShared, ACompletionArrivesOnTheQueueTheApplicationInstalled) {
    const auto queue = std::make_shared<ManualMainQueue>();
    auto& shared = VexoSuiteCommandBus::shared();
    shared.setMainQueue(queue);
    std::optional<VexoSuiteCommandResult> result;
    std::thread::id ranOn;
    // An invalid target touches no file, process or session bus: only the completion travels.
    std::thread caller([&] {
        // PID 1 is refused before any other work, so the test needs no files or running apps.
        shared.execute(VexoSuiteCommandKind::haltInspectPID, App::vexoKesra, App::vexoHalt, 1, std::nullopt,
                       std::nullopt, false, false, {}, 45, [&](const VexoSuiteCommandResult& r) {
                           result = r;
                           ranOn = std::this_thread::get_id();
                       });
    });
    // Joined first, so the caller has returned without running the completion.
    caller.join();
    EXPECT_FALSE(result);
    EXPECT_EQ(queue->drain(), 1u);
    ASSERT_TRUE(result);
    // Compared in the current language, not English.
    EXPECT_EQ(*result, VexoSuiteCommandResult::invalidTargetPID(VexoLanguage::current()));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    // Removes the queue so later users of the shared bus are not left holding this one.
    shared.setMainQueue(nullptr);
}

}  // namespace
}  // namespace vexo
