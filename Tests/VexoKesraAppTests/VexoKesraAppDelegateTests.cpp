/*
 * Drives the application delegate through launch, window changes, hot keys, reopen requests and
 * quit without a real desktop. DelegateScene wires the delegate to the harness's view model and
 * command bus, a fake window list holding a Studio window and a HUD window, a fake hot-key service
 * and a notification center. Each test builds the scene, saves a config or enqueues a command
 * first when it needs one, then calls makeDelegate and applicationDidFinishLaunching. After that
 * it moves the harness queue's clock to reach delayed work. The fakes record window actions,
 * activation policy changes, hot-key registrations and reopen notifications for the expectations
 * to read.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "VexoKesraApp/Shell/VexoKesraAppDelegate.hpp"
#include "VexoKesraCore/Services/KesraConfigStore.hpp"
#include "VexoKesraViewModelTests/ViewModelTestSupport.hpp"
#include "VexoKit/System/FakeHotKeyService.hpp"
#include "VexoKit/UI/VexoWindowActivation.hpp"
#include "VexoKit/Utilities/NotificationCenter.hpp"
#include "VexoKitUIViewTests/FakeApplicationWindows.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;

// Modifier mask that every registration in these tests is expected to carry and that every
// simulated press sends.
constexpr std::uint32_t kCommandOption = 0x900;

/// The delegate over a scripted view model, window list, hot-key service and suite folder.
struct DelegateScene {
    DelegateScene() {
        // The scene starts with two windows, "studio" and "hud". Expectations on the HUD window
        // check that the delegate leaves it alone.
        studio = windows.add("studio", true, false);
        hud = windows.add("hud", true, true);
        // Counts each reopen-Studio notification the delegate posts, so a test can tell asking the
        // scene to open the Studio from just bringing it forward.
        reopenObservation = center.addObserver(std::string(vexoReopenStudioWindow), [this](const Notification&) { ++reopens; });
    }

    // Kept apart from the constructor so a test can save a config or enqueue a command before the
    // delegate and its view model exist.
    VexoKesraAppDelegate& makeDelegate() {
        delegate = std::make_unique<VexoKesraAppDelegate>(VexoKesraAppDelegate::Environment{
            .mainQueue = harness.queue,
            .makeViewModel =
                [this] {
                    harness.make();
                    return std::move(harness.viewModel);
                },
            .windows = &windows,
            .hotKeyService = hotKeys,
            .commandBus = &harness.commandBus,
            .now = [this] { return harness.now(); },
            .notifications = &center,
        });
        return *delegate;
    }

    // Starts from the default configuration, applies only the given edit and writes it to the
    // harness's config file. Tests call it before makeDelegate so that launch reads the edited
    // values.
    void saveConfig(const std::function<void(KesraAppConfiguration&)>& edit) {
        KesraAppConfiguration config = KesraAppConfiguration::makeDefault();
        edit(config);
        KesraConfigStore(harness.configFile()).save(config);
    }

    /// A command for this application, written `age` before now.
    bool writePendingCommand(VexoSuiteCommandKind kind, std::chrono::seconds age) {
        VexoSuiteCommandEnvelope envelope;
        envelope.id = UUID::random();
        // The age is subtracted from the harness clock. For example, an age of 25 s stamps the
        // command 25 s before harness.now(), which is the boundary the overlay test probes.
        envelope.timestamp = harness.now() - age;
        envelope.sourceApp = VexoSuiteApp::vexoMemra;
        envelope.targetApp = VexoSuiteApp::vexoKesra;
        envelope.kind = kind;
        // Returns whether the bus accepted the envelope; callers assert it before launching.
        return harness.commandBus.enqueue(envelope);
    }

    // One request reaches the harness's fake source per sample, so the difference between two
    // readings is the number of samples taken in between.
    std::size_t samples() { return harness.source->requests.size(); }

    test::ViewModelHarness harness;
    test::FakeApplicationWindows windows;
    std::shared_ptr<test::FakeApplicationWindow> studio;
    std::shared_ptr<test::FakeApplicationWindow> hud;
    std::shared_ptr<platform::FakeHotKeyService> hotKeys = std::make_shared<platform::FakeHotKeyService>();
    NotificationCenter center;
    NotificationCenter::Observation reopenObservation;
    int reopens = 0;
    std::unique_ptr<VexoKesraAppDelegate> delegate;
};

TEST(VexoKesraAppDelegate, ShowsTheStudioAMomentAfterLaunchAndFollowsItsWindow) {
    DelegateScene scene;
    auto& app = scene.makeDelegate();
    app.applicationDidFinishLaunching();
    // At 119 ms nothing has happened yet. The next millisecond reaches the 120 ms delay at which
    // the delegate shows the Studio.
    scene.harness.queue->advance(119ms);
    EXPECT_TRUE(scene.studio->actions.empty());
    scene.harness.queue->advance(1ms);
    EXPECT_EQ(scene.studio->actions, (std::vector<std::string>{"makeKeyAndOrderFront"}));
    EXPECT_TRUE(scene.hud->actions.empty());
    // The application is activated once with the show. The HUD window gets no action.
    EXPECT_EQ(scene.windows.activations, 1);
    EXPECT_TRUE(app.viewModel().isStudioWindowVisible());
    EXPECT_EQ(app.overlayStart(), false);
    // Returns false, so closing the last window does not quit the application.
    EXPECT_FALSE(VexoKesraAppDelegate::applicationShouldTerminateAfterLastWindowClosed());

    // Closed by the user: the observers report the Studio hidden; minimised likewise.
    scene.studio->orderOut();
    // Every change to a fake window is followed by windowChanged, which is what the delegate's
    // window observers react to.
    scene.windows.windowChanged();
    EXPECT_FALSE(app.viewModel().isStudioWindowVisible());
    scene.studio->makeKeyAndOrderFront();
    scene.windows.windowChanged();
    EXPECT_TRUE(app.viewModel().isStudioWindowVisible());
    // Minimised counts as hidden even though the window was ordered front just before.
    scene.studio->miniaturized = true;
    scene.windows.windowChanged();
    EXPECT_FALSE(app.viewModel().isStudioWindowVisible());
}

TEST(VexoKesraAppDelegate, APendingOverlayCommandKeepsTheStudioHiddenWhileAt25SecondsOld) {
    struct Case {
        const char* name;
        VexoSuiteCommandKind kind;
        std::chrono::seconds age;
        bool hidden;
    };
    // The 25 s and 26 s cases bracket the age limit: a HUD toggle written exactly 25 s ago still
    // hides the Studio, and one second older does not. A window command counts for nothing even at
    // 1 s old.
    const Case cases[] = {
        {"overlay command 25 s old", VexoSuiteCommandKind::kesraToggleHUD, 25s, true},
        {"overlay command 26 s old", VexoSuiteCommandKind::kesraToggleHUD, 26s, false},
        {"a window command does not count", VexoSuiteCommandKind::kesraOpenMemoryDisk, 1s, false},
    };
    for (const Case& c : cases) {
        DelegateScene scene;
        // The view model's listener takes its first look from a thread of its own 0.35 s after it
        // starts; through the test's queue that look waits for the queue, so a slow machine can't
        // take the command away before the launch has looked at it.
        scene.harness.commandBus.setMainQueue(scene.harness.queue);
        auto& app = scene.makeDelegate();
        // The command is enqueued before launch, so the launch check finds it in the pending file.
        ASSERT_TRUE(scene.writePendingCommand(c.kind, c.age));
        app.applicationDidFinishLaunching();
        // The launch only looks: the command stays for the view model's own listener.
        EXPECT_TRUE(std::filesystem::exists(scene.harness.commandBus.pendingFile(VexoSuiteApp::vexoKesra))) << c.name;
        // At the same 120 ms delay the Studio is either ordered out or shown, depending on the
        // case.
        scene.harness.queue->advance(120ms);
        EXPECT_EQ(app.overlayStart(), c.hidden) << c.name;
        EXPECT_EQ(app.viewModel().isStudioWindowVisible(), !c.hidden) << c.name;
        EXPECT_EQ(scene.studio->actions,
                  c.hidden ? std::vector<std::string>{"orderOut"} : std::vector<std::string>{"makeKeyAndOrderFront"})
            << c.name;
        EXPECT_TRUE(scene.hud->actions.empty()) << c.name;  // panels stay as they are
    }
}

TEST(VexoKesraAppDelegate, StartMinimizedKeepsTheStudioHidden) {
    DelegateScene scene;
    // With startMinimized saved, the 120 ms step orders the Studio out instead of showing it.
    scene.saveConfig([](KesraAppConfiguration& config) { config.startMinimized = true; });
    auto& app = scene.makeDelegate();
    app.applicationDidFinishLaunching();
    scene.harness.queue->advance(120ms);
    EXPECT_FALSE(app.viewModel().isStudioWindowVisible());
    EXPECT_EQ(scene.studio->actions, std::vector<std::string>{"orderOut"});
}

TEST(VexoKesraAppDelegate, RegistersTheThreeHotKeysAndGoesOnWithoutARefusedOne) {
    DelegateScene scene;
    scene.hotKeys->refuse(37, kCommandOption);  // the desktop holds Ctrl+Alt+L
    auto& app = scene.makeDelegate();
    app.applicationDidFinishLaunching();
    scene.harness.queue->advance(120ms);
    // The two accepted registrations are expected in this order, each with the shared modifier
    // mask. The refused key 37 is absent, and launch went on without it.
    std::vector<std::uint32_t> keys;
    std::vector<std::string> descriptions;  // what a desktop that lists its shortcuts shows
    for (const auto& [ref, registration] : scene.hotKeys->registrations()) {
        EXPECT_EQ(registration.carbonModifiers, kCommandOption);
        keys.push_back(registration.keyCode);
        descriptions.push_back(registration.description);
    }
    EXPECT_EQ(keys, (std::vector<std::uint32_t>{4, 35}));
    EXPECT_EQ(descriptions,
              (std::vector<std::string>{"Show / Hide Floating Desktop HUD", "Bring VexoKesra Studio to Front"}));

    // The toggle flips whatever the launch state was. The "hidden" toast only matches when the
    // default config starts with the HUD enabled.
    const bool wasEnabled = app.viewModel().config().hud.isEnabled;
    EXPECT_TRUE(scene.hotKeys->press(4, kCommandOption));
    scene.harness.queue->drain();
    EXPECT_EQ(app.viewModel().config().hud.isEnabled, !wasEnabled);
    EXPECT_EQ(app.viewModel().toastMessage(), "Floating HUD hidden");

    // Option-Command-P with the Studio closed: the scene is asked to open it, and 0.08 s later
    // it is brought forward.
    scene.studio->orderOut();
    scene.studio->actions.clear();
    EXPECT_TRUE(scene.hotKeys->press(35, kCommandOption));
    scene.harness.queue->drain();
    // With the Studio hidden, the reopen notification goes out when the queue drains. The
    // bring-forward waits until the clock moves 80 ms.
    EXPECT_EQ(scene.reopens, 1);
    EXPECT_TRUE(scene.studio->actions.empty());
    scene.harness.queue->advance(80ms);
    EXPECT_EQ(scene.studio->actions, std::vector<std::string>{"makeKeyAndOrderFront"});
    // With the Studio visible it is only brought forward.
    EXPECT_TRUE(scene.hotKeys->press(35, kCommandOption));
    scene.harness.queue->drain();
    EXPECT_EQ(scene.reopens, 1);

    // Termination unregisters every hot key it registered.
    app.applicationWillTerminate();
    EXPECT_TRUE(scene.hotKeys->registrations().empty());
}

TEST(VexoKesraAppDelegate, HideDockIconKeepsTheStudioOffTheTaskBarAtOnce) {
    DelegateScene scene;
    scene.saveConfig([](KesraAppConfiguration& config) { config.hideDockIcon = true; });
    auto& app = scene.makeDelegate();
    app.applicationDidFinishLaunching();
    // The accessory policy is set during launch itself, before any queue time passes.
    EXPECT_EQ(scene.windows.policy, VexoActivationPolicy::accessory);
    app.viewModel().updateConfig([](KesraAppConfiguration& config) { config.hideDockIcon = false; });
    EXPECT_EQ(scene.windows.policy, VexoActivationPolicy::regular);
    // An unrelated change sets nothing again.
    app.viewModel().updateConfig([](KesraAppConfiguration& config) { config.refreshIntervalSeconds = 3; });
    // Changing only the refresh interval adds no policy change, so exactly two changes are
    // recorded.
    EXPECT_EQ(scene.windows.policyChanges,
              (std::vector<VexoActivationPolicy>{VexoActivationPolicy::accessory, VexoActivationPolicy::regular}));
}

TEST(VexoKesraAppDelegate, ReopenAndOpenStudioRequestsMarkTheStudioVisibleWithOneSample) {
    DelegateScene scene;
    // Starting minimised leaves the Studio hidden, so the reopen request below has something to
    // change. The drain settles queued launch work first.
    scene.saveConfig([](KesraAppConfiguration& config) { config.startMinimized = true; });
    auto& app = scene.makeDelegate();
    app.applicationDidFinishLaunching();
    scene.harness.queue->advance(120ms);
    ASSERT_FALSE(app.viewModel().isStudioWindowVisible());
    scene.harness.queue->drain();

    const auto before = scene.samples();
    // Reopening a hidden Studio posts one reopen notification, marks it visible and asks for
    // exactly one sample once the queue drains.
    EXPECT_TRUE(app.applicationShouldHandleReopen(false));
    EXPECT_EQ(scene.reopens, 1);
    EXPECT_TRUE(app.viewModel().isStudioWindowVisible());
    scene.harness.queue->drain();
    EXPECT_EQ(scene.samples(), before + 1);

    // Already visible: no second sample.
    app.viewModel().onOpenStudioRequested();
    scene.harness.queue->drain();
    EXPECT_EQ(scene.samples(), before + 1);
    // The open request still posts a reopen notification, which makes two, but the Studio is
    // already visible so no sample is taken.
    EXPECT_EQ(scene.reopens, 2);

    // Paused: marked visible, no sample.
    app.viewModel().setStudioWindowVisible(false);
    // The Studio is marked hidden and sampling is paused. The following open request marks it
    // visible without adding a sample.
    app.viewModel().togglePause();
    scene.harness.queue->drain();
    const auto paused = scene.samples();
    app.viewModel().onOpenStudioRequested();
    scene.harness.queue->drain();
    EXPECT_TRUE(app.viewModel().isStudioWindowVisible());
    EXPECT_EQ(scene.samples(), paused);
}

TEST(VexoKesraAppDelegate, QuitRunsTheViewModelsQuitSequenceAndReleasesTheHotKeysOnce) {
    DelegateScene scene;
    auto& app = scene.makeDelegate();
    app.applicationDidFinishLaunching();
    scene.harness.queue->advance(120ms);
    // All three hot keys are registered once the 120 ms launch step has run.
    EXPECT_EQ(scene.hotKeys->registrations().size(), 3u);
    app.applicationWillTerminate();
    // A second termination call must change nothing. The clean-termination log line is counted to
    // show the quit sequence ran once.
    app.applicationWillTerminate();
    EXPECT_TRUE(scene.hotKeys->registrations().empty());
    int terminations = 0;
    for (const auto& line : scene.harness.logLines()) {
        if (line == "info lifecycle: VexoKesra terminating cleanly") ++terminations;
    }
    EXPECT_EQ(terminations, 1);
    // No observer reaches a delegate that has quit.
    scene.windows.windowChanged();
}

}  // namespace
}  // namespace vexo
