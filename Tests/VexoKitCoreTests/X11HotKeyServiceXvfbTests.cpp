/*
 * Runs the X11 global-hotkey path end to end on a private Xvfb display. xdotool synthesizes the
 * key events, X11HotKeyService receives them, and VexoGlobalHotkeyManager posts the registered
 * action onto a ManualMainQueue that the test drains on its own thread. The test is skipped when
 * xdotool or Xvfb is missing. It checks that lock keys don't matter, that a held key counts once,
 * that other chords don't fire, that a second manager can't grab a held chord, and that
 * unregistering frees the chord.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "VexoKit/System/ManualMainQueue.hpp"
#include "VexoKit/System/VexoGlobalHotkeyManager.hpp"
#include "VexoKit/System/VexoProcessRunner.hpp"
#include "VexoKit/System/X11HotKeyService.hpp"
#include "VexoKitCoreTests/HotkeyChords.hpp"
#include "VexoKitCoreTests/XvfbServer.hpp"

extern char** environ;

namespace vexo {
namespace {

using namespace std::chrono_literals;
using platform::X11HotKeyService;

constexpr const char* kXdotool = "/usr/bin/xdotool";

using test::XvfbServer;

TEST(X11HotKeyServiceUnderXvfb, OptionCommandHRunsActionOneOnTheMainQueue) {
    if (::access(kXdotool, X_OK) != 0) GTEST_SKIP() << "xdotool is not installed";
    XvfbServer server;
    if (!server.display()) GTEST_SKIP() << "Xvfb is not available";
    const std::string display = *server.display();
    // Runs xdotool against the private display and asserts exit status 0, so a failed synthesis
    // shows up as an error rather than as a missed hotkey.
    const auto xdotool = [&](const std::vector<std::string>& arguments) {
        const auto result = VexoProcessRunner::run(kXdotool, arguments, std::nullopt,
                                                   VexoProcessRunner::Environment{{"DISPLAY", display}}, false, nullptr, {});
        ASSERT_EQ(result.exitCode, 0) << result.stderrString();
    };
    const auto press = [&](const std::vector<std::string>& keys) {
        std::vector<std::string> arguments{"key"};
        arguments.insert(arguments.end(), keys.begin(), keys.end());
        xdotool(arguments);
    };

    auto queue = std::make_shared<ManualMainQueue>();
    auto service = std::make_shared<X11HotKeyService>(display);
    ASSERT_TRUE(service->isConnected());
    VexoGlobalHotkeyManager manager(queue, service);
    std::vector<std::thread::id> ran;
    // The first registration gets id 1. Actions run only when the queue is drained, and each one
    // records the thread it ran on.
    ASSERT_EQ(manager.registerHotkey(test::kOptionCommandH, [&] { ran.push_back(std::this_thread::get_id()); }), 1u);

    // Command is Control here and Option is Alt.
    press({"ctrl+alt+h"});
    ASSERT_TRUE(queue->waitForJob(30s));
    EXPECT_EQ(queue->drain(), 1u);
    // The action ran on the test thread, the one that called drain.
    EXPECT_EQ(ran, std::vector<std::thread::id>{std::this_thread::get_id()});

    // The lock keys don't disable the combination.
    for (const char* lock : {"Caps_Lock", "Num_Lock"}) {
        SCOPED_TRACE(lock);
        press({lock, "ctrl+alt+h", lock});
        ASSERT_TRUE(queue->waitForJob(30s));
        queue->drain();
    }
    EXPECT_EQ(ran.size(), 3u);

    // Holding the combination down is one press, however long the server repeats the key; two
    // quick presses are two.
    xdotool({"keydown", "ctrl+alt+h", "sleep", "1.5", "keyup", "ctrl+alt+h"});
    ASSERT_TRUE(queue->waitForJob(30s));
    EXPECT_EQ(queue->drain(), 1u);
    press({"ctrl+alt+h", "ctrl+alt+h"});
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (queue->pendingCount() < 2 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(queue->drain(), 2u);
    EXPECT_EQ(ran.size(), 6u);

    // Other combinations don't fire it.
    press({"alt+h", "ctrl+h", "ctrl+alt+shift+h", "ctrl+alt+l"});
    EXPECT_FALSE(queue->waitForJob(300ms));

    // Another program can't take the same keys while they are held.
    auto otherQueue = std::make_shared<ManualMainQueue>();
    VexoGlobalHotkeyManager other(otherQueue, std::make_shared<X11HotKeyService>(display));
    // The second manager's grab fails while the first holds the chord, so it gets no id.
    EXPECT_EQ(other.registerHotkey(test::kOptionCommandH, [] {}), std::nullopt);

    manager.unregister(1);
    press({"ctrl+alt+h"});
    EXPECT_FALSE(queue->waitForJob(300ms));
    // Once the chord is released, the other manager's registration succeeds with id 2, and the
    // unregistered action has not run again.
    EXPECT_EQ(other.registerHotkey(test::kOptionCommandH, [] {}), 2u);
    EXPECT_EQ(ran.size(), 6u);
}

}  // namespace
}  // namespace vexo
