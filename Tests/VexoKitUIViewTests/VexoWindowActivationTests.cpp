/*
 * Tests how the app finds and raises its studio window, and how the activation delegate reacts to
 * launch and to reopen. The fake window list records each action name a window receives, so the
 * tests can check exact sequences. The delegate is built from injected dependencies: windows, a
 * manual main queue, a bundle, process and OS name functions, a logger factory and a notification
 * centre. Queue time moves only through advance, which lets the test observe the delayed
 * bring-to-front at its exact boundary. The last test runs the same lookup against real Qt windows
 * through the Qt adapter.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QMainWindow>
#include <QCoreApplication>

#include <chrono>

#include "VexoKit/System/ManualMainQueue.hpp"
#include "VexoKit/System/VexoAppLogger.hpp"
#include "VexoKit/System/VexoBundle.hpp"
#include "VexoKit/UI/QtApplicationWindows.hpp"
#include "VexoKit/UI/VexoAppActivationDelegate.hpp"
#include "VexoKit/UI/VexoWindowActivation.hpp"
#include "VexoKit/Utilities/NotificationCenter.hpp"
#include "VexoKitCoreTests/KitTestSupport.hpp"
#include "VexoKitUIViewTests/FakeApplicationWindows.hpp"

namespace vexo {
namespace {

using test::FakeApplicationWindows;

// Windows are searched in the order they were added. Only the first qualifying window is acted on;
// later ones stay untouched.
TEST(VexoWindowActivation, BringsTheFirstMainWindowThatIsNoPanelToTheFront) {
    {
        // Only panels: nothing changes.
        FakeApplicationWindows windows;
        auto hud = windows.add("hud", true, true);
        auto popover = windows.add("popover", false, false);
        VexoWindowActivation::bringStudioWindowToFront(windows);
        EXPECT_TRUE(hud->actions.empty());
        EXPECT_TRUE(popover->actions.empty());
        EXPECT_EQ(VexoWindowActivation::studioWindow(windows), nullptr);
    }
    {
        // A minimised Studio comes back and becomes key; the later window is left alone.
        FakeApplicationWindows windows;
        auto hud = windows.add("hud", true, true);
        auto studio = windows.add("studio", true, false);
        auto other = windows.add("other", true, false);
        studio->miniaturized = true;
        VexoWindowActivation::bringStudioWindowToFront(windows);
        // A minimised window is deminiaturized first and only then made key and ordered front.
        EXPECT_EQ(studio->actions, (std::vector<std::string>{"deminiaturize", "makeKeyAndOrderFront"}));
        EXPECT_TRUE(studio->isKey);
        EXPECT_TRUE(other->actions.empty());
        EXPECT_TRUE(hud->actions.empty());
        // Ordered out, it is ordered in again.
        studio->orderOut();
        studio->actions.clear();
        // Once it is no longer minimised, only makeKeyAndOrderFront is sent, and that alone makes
        // it visible again.
        VexoWindowActivation::bringStudioWindowToFront(windows);
        EXPECT_EQ(studio->actions, (std::vector<std::string>{"makeKeyAndOrderFront"}));
        EXPECT_TRUE(studio->visible);
    }
}

// The fixture owns the windows, queue, centre and logger that each delegate from makeDelegate
// uses. The bundle is passed by address, so the caller's bundle must outlive the delegate too.
class VexoAppActivationDelegateTest : public ::testing::Test {
protected:
    VexoAppActivationDelegate makeDelegate(const VexoBundle& bundle) {
        return VexoAppActivationDelegate({
            .windows = &windows,
            .mainQueue = queue,
            .bundle = &bundle,
            .processName = [] { return std::string("vexokit-process"); },
            .operatingSystemVersion = [] { return std::string("Debian GNU/Linux 12 (bookworm)"); },
            .logger = [this](const std::string& name) {
                loggedName = name;
                return logger;
            },
            .notifications = &center,
        });
    }

    test::TempDir dir;
    FakeApplicationWindows windows;
    std::shared_ptr<ManualMainQueue> queue = std::make_shared<ManualMainQueue>();
    NotificationCenter center;
    // The logger writes under the temporary folder, so each test starts with an empty log that
    // recentEntries reads back.
    std::shared_ptr<VexoAppLogger> logger = std::make_shared<VexoAppLogger>(
        "VexoKit", dir.path() / "logs", 1 << 20, 2, VexoAppLogger::VersionProvider{}, VexoAppLogger::Environment{});
    std::string loggedName;
};

TEST_F(VexoAppActivationDelegateTest, ReopenPostsTheReopenRequestOnlyWithoutVisibleWindows) {
    VexoBundle bundle;
    auto delegate = makeDelegate(bundle);
    auto studio = windows.add("studio", true, false);
    int reopens = 0;
    auto observation = center.addObserver(std::string(vexoReopenStudioWindow), [&](const Notification&) { ++reopens; });

    // With no visible windows, reopen posts the reopen-studio notification and touches no window.
    // With visible windows, it raises the studio directly and posts nothing. Both calls return
    // true and each activates the app, giving 2.
    EXPECT_TRUE(delegate.applicationShouldHandleReopen(false));
    EXPECT_EQ(reopens, 1);
    EXPECT_TRUE(studio->actions.empty());
    EXPECT_TRUE(delegate.applicationShouldHandleReopen(true));
    EXPECT_EQ(reopens, 1);
    EXPECT_EQ(studio->actions, (std::vector<std::string>{"makeKeyAndOrderFront"}));
    EXPECT_EQ(windows.activations, 2);
}

TEST_F(VexoAppActivationDelegateTest, LaunchLogsTheNameAndVersionAndBringsTheStudioForwardLater) {
    VexoBundle bare;  // no name and no version entries
    auto delegate = makeDelegate(bare);
    auto studio = windows.add("studio", true, false);
    // Starting as accessory lets the test see launch switch the policy to regular.
    windows.policy = VexoActivationPolicy::accessory;
    delegate.applicationDidFinishLaunching();
    // With an empty bundle, the name falls back to the process name. The logged line shows the
    // version falling back to 1.0.0 with build 100.
    EXPECT_EQ(loggedName, "vexokit-process");
    EXPECT_EQ(windows.policy, VexoActivationPolicy::regular);
    const auto entries = logger->recentEntries(10, VexoLogLevel::debug);
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front().category, "lifecycle");
    EXPECT_EQ(entries.front().message, "vexokit-process v1.0.0 (100) launched (Debian GNU/Linux 12 (bookworm))");

    // The bring-to-front is scheduled 100 ms out: at 99 ms nothing has run, and the extra 1 ms
    // fires it.
    queue->advance(std::chrono::milliseconds(99));
    EXPECT_TRUE(studio->actions.empty());
    queue->advance(std::chrono::milliseconds(1));
    EXPECT_EQ(studio->actions, (std::vector<std::string>{"makeKeyAndOrderFront"}));
    EXPECT_EQ(windows.activations, 1);

    VexoBundle named;
    // With the name keys present, the bundle's name replaces the process name.
    named.infoDictionary = {{"CFBundleName", "Bundled"}, {"CFBundleShortVersionString", "2.1.0"}, {"CFBundleVersion", "7"}};
    EXPECT_EQ(VexoAppActivationDelegate::applicationName(named, "process"), "Bundled");
    // A display-name key takes priority even when it is empty; its presence, not its content,
    // decides.
    named.infoDictionary["CFBundleDisplayName"] = "";
    EXPECT_EQ(VexoAppActivationDelegate::applicationName(named, "process"), "");  // an empty name counts as found
}

// A Qt::Tool widget is reported as a panel that cannot become main, and main windows as the
// reverse. All are listed in creation order.
TEST(QtApplicationWindows, ListsWindowsInTheOrderTheyWereMadeAndTellsPanelsApart) {
    QMainWindow first;
    QWidget panel(nullptr, Qt::Tool);
    QMainWindow second;
    for (QWidget* window : {static_cast<QWidget*>(&first), &panel, static_cast<QWidget*>(&second)}) {
        window->resize(200, 100);
        window->show();
    }
    // processEvents lets the show calls take effect before the adapter lists the windows.
    QCoreApplication::processEvents();
    QtApplicationWindows windows;
    int changes = 0;
    auto observation = windows.observeWindowChanges([&changes] { ++changes; });
    std::vector<bool> panels;
    std::vector<bool> mains;
    for (const auto& window : windows.windows()) {
        // Invisible windows are skipped, so only the three shown here are compared.
        if (!window->isVisible()) continue;
        panels.push_back(window->isPanel());
        mains.push_back(window->canBecomeMain());
    }
    EXPECT_EQ(panels, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(mains, (std::vector<bool>{true, false, true}));

    // The Studio is the first main window: ordered out and brought back.
    auto studio = VexoWindowActivation::studioWindow(windows);
    ASSERT_NE(studio, nullptr);
    // orderOut hides the underlying QMainWindow at once. The change observer fires once events are
    // processed.
    studio->orderOut();
    EXPECT_FALSE(first.isVisible());
    QCoreApplication::processEvents();
    EXPECT_GE(changes, 1);
    VexoWindowActivation::bringStudioWindowToFront(windows);
    EXPECT_TRUE(first.isVisible());
    // A minimise done through Qt is seen by the adapter as miniaturized, and bringing the window
    // to front restores it.
    first.showMinimized();
    EXPECT_TRUE(studio->isMiniaturized());
    VexoWindowActivation::bringStudioWindowToFront(windows);
    EXPECT_FALSE(first.isMinimized());
}

}  // namespace
}  // namespace vexo
