/*
 * Exercises the X11 running-application source against a real Xvfb server. FakeDesktop acts as the
 * window manager: it creates top-level windows, gives them WM_CLASS and _NET_WM_PID properties,
 * and lists them in the root window's _NET_CLIENT_LIST. A separate X11RunningApplicationSource
 * connection then reads that list. The tests cover collapsing windows into one entry per
 * application, decoding the class by its property type, cutting over-long classes, and carrying
 * picked classes through the view model into the saved configuration. Every test that needs Xvfb
 * skips when the server cannot start, and the desktop must connect before the source does.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "VexoKesraApp/ViewModels/X11RunningApplicationSource.hpp"
#include "VexoKesraCore/Services/KesraConfigStore.hpp"
#include "VexoKitCoreTests/XvfbServer.hpp"
#include "ViewModelTestSupport.hpp"

namespace vexo {
namespace {

using Application = KesraRunningApplicationSource::Application;

/// A client that makes top-level windows and plays the window manager's part: it publishes them
/// in the root window's _NET_CLIENT_LIST.
class FakeDesktop {
public:
    // If the connection fails, screen_ stays null, so isConnected reports false; addWindow must
    // not be called then, because it dereferences screen_.
    explicit FakeDesktop(const std::string& display) : connection_(xcb_connect(display.c_str(), nullptr)) {
        if (xcb_connection_has_error(connection_) == 0) screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    }
    ~FakeDesktop() { xcb_disconnect(connection_); }
    bool isConnected() const { return xcb_connection_has_error(connection_) == 0 && screen_ != nullptr; }
    // Copying is deleted because the destructor disconnects the single connection, and two copies
    // would disconnect it twice.
    FakeDesktop(const FakeDesktop&) = delete;
    FakeDesktop& operator=(const FakeDesktop&) = delete;

    /// A window whose WM_CLASS holds the bytes `wmClass` as its class, in a property of `type`.
    void addWindow(std::optional<std::string> wmClass, std::optional<std::uint32_t> pid, const char* type = "STRING") {
        const xcb_window_t window = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, screen_->root, 0, 0, 10, 10, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual, 0, nullptr);
        if (wmClass) {
            // WM_CLASS holds two NUL-terminated strings, instance then class, and only the class
            // varies here. For example, "Firefox" becomes "instance\0Firefox\0", 17 bytes.
            const std::string value = "instance" + std::string(1, '\0') + *wmClass + std::string(1, '\0');
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, atom(type), 8,
                                static_cast<std::uint32_t>(value.size()), value.data());
        }
        if (pid) {
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32,
                                1, &*pid);
        }
        windows_.push_back(window);
        // The whole list is rewritten on each call in creation order, so the source sees windows
        // in the order they were added.
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, screen_->root, atom("_NET_CLIENT_LIST"),
                            XCB_ATOM_WINDOW, 32, static_cast<std::uint32_t>(windows_.size()), windows_.data());
        // A GetInputFocus round trip returns only after the server has handled every earlier
        // request on this connection, so the source's connection sees the new properties. The
        // reply is freed unread.
        free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

private:
    // only_if_exists is 0, so the server creates the atom if needed; a failed reply yields
    // XCB_ATOM_NONE.
    xcb_atom_t atom(const char* name) {
        auto* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
        free(reply);
        return value;
    }

    xcb_connection_t* connection_;
    xcb_screen_t* screen_ = nullptr;
    // Every window created so far, published as the full _NET_CLIENT_LIST.
    std::vector<xcb_window_t> windows_;
};

TEST(X11RunningApplicationSourceUnderXvfb, OneEntryPerProcessNamedByItsWindowClass) {
    test::XvfbServer server;
    if (!server.display()) GTEST_SKIP() << "Xvfb is not available";
    // Connected first: the server resets whenever its last client leaves, and a client that
    // connects during a reset is dropped.
    FakeDesktop desktop(*server.display());
    ASSERT_TRUE(desktop.isConnected());
    X11RunningApplicationSource source(*server.display());
    // No window manager list yet.
    EXPECT_TRUE(source.runningApplications().empty());

    desktop.addWindow("Firefox", 4242);
    // A window owned by the test process itself, which is absent from the expected list.
    desktop.addWindow("VexoKesra", static_cast<std::uint32_t>(::getpid()));
    desktop.addWindow("xterm", std::nullopt);
    desktop.addWindow("Firefox", 4242);
    desktop.addWindow("Gimp-2.10", 5151);
    desktop.addWindow("xterm", std::nullopt);
    // A window with a pid but no WM_CLASS.
    desktop.addWindow(std::nullopt, 777);

    // Entries keep the order of first appearance. The two Firefox windows of pid 4242 and the two
    // pid-less xterm windows each give one entry. The class-less window gives an empty name and no
    // identifier.
    const std::vector<Application> expected{
        {.name = "Firefox", .identifier = "Firefox"},
        {.name = "xterm", .identifier = "xterm"},
        {.name = "Gimp-2.10", .identifier = "Gimp-2.10"},
        {.name = "", .identifier = std::nullopt},
    };
    EXPECT_EQ(source.runningApplications(), expected);
}

/// `count` times the four bytes of U+1F600.
std::string wideCharacters(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += "\xF0\x9F\x98\x80";
    return text;
}

TEST(X11RunningApplicationSourceUnderXvfb, ClassesAreReadWholeAndDecodedAsTheirTypeSays) {
    test::XvfbServer server;
    if (!server.display()) GTEST_SKIP() << "Xvfb is not available";
    FakeDesktop desktop(*server.display());
    ASSERT_TRUE(desktop.isConnected());
    struct Case {
        const char* what;
        std::string bytes;
        const char* type;
        std::string name;
    };
    // A class longer than the 64 KiB read: cut after the last whole character that fits beside
    // "instance" and its NUL.
    const std::size_t fitting = (64 * 1024 - 9) / 4;
    // Each case expects its decoded class as both name and identifier.
    const std::vector<Case> cases{
        {"ISO 8859-1 in STRING", "Caf\xE9 Cr\xE8me", "STRING", "Café Crème"},
        {"the locale's UTF-8 in STRING", "Caf\xC3\xA9", "STRING", "Café"},
        {"UTF8_STRING", "\xE5\x86\x99\xE7\x9C\x9F", "UTF8_STRING", "写真"},
        {"ill-formed UTF8_STRING", "Bad\xFF", "UTF8_STRING", "Bad\uFFFD"},
        {"COMPOUND_TEXT", "Caf\xE9 \x1B%G\xE2\x82\xAC\x1B%@", "COMPOUND_TEXT", "Café €"},
        {"300 four-byte characters, past the old 1,024-byte read", wideCharacters(300), "STRING", wideCharacters(300)},
        {"a class longer than what is read", wideCharacters(fitting + 100), "UTF8_STRING", wideCharacters(fitting)},
    };
    // Each window gets its own pid, from 1001 up, so no two cases collapse into one entry.
    std::uint32_t pid = 1000;
    std::vector<Application> expected;
    for (const auto& c : cases) {
        desktop.addWindow(c.bytes, ++pid, c.type);
        expected.push_back({.name = c.name, .identifier = c.name});
    }
    // The source is created only after every window exists, and reads them all in one call.
    const auto applications = X11RunningApplicationSource(*server.display()).runningApplications();
    ASSERT_EQ(applications.size(), cases.size());
    // Results are compared by index, relying on list order matching the order of cases.
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(applications[i], expected[i]) << cases[i].what;
}

TEST(X11RunningApplicationSourceUnderXvfb, ALatin1AndAWideClassArePickedAddedSavedAndReadBack) {
    test::XvfbServer server;
    if (!server.display()) GTEST_SKIP() << "Xvfb is not available";
    FakeDesktop desktop(*server.display());
    ASSERT_TRUE(desktop.isConnected());
    desktop.addWindow("Caf\xE9 Cr\xE8me", 1001);
    desktop.addWindow(wideCharacters(300), 1002);

    test::ViewModelHarness harness;
    auto& model = harness.make();
    // The harness's running-application stub is filled directly with what the real source read.
    harness.runningApplications->applications = X11RunningApplicationSource(*server.display()).runningApplications();
    const auto picked = model.runningUserApplications();
    ASSERT_EQ(picked.size(), 2u);
    for (const auto& application : picked) {
        model.addAppAwareRule(application.name, application.bundleID, AppHUDRuleAction::hideHUD());
    }
    // Advancing the queue's clock lets the pending save run; no toast means it reported no error.
    harness.queue->advance(std::chrono::seconds(1));
    EXPECT_FALSE(model.toastMessage());
    // Toggling a setting forces a second save of the same rules.
    model.updateConfig([](KesraAppConfiguration& config) { config.hud.isEnabled = !config.hud.isEnabled; });
    harness.queue->advance(std::chrono::seconds(1));
    EXPECT_FALSE(model.toastMessage());

    const auto saved = KesraConfigStore(harness.configFile()).loadChecked();
    ASSERT_TRUE(saved.isUsable);
    EXPECT_EQ(saved.configuration, model.config());
    std::vector<std::pair<std::string, std::string>> rules;
    for (const auto& rule : saved.configuration.appAwareHUD.rules) rules.emplace_back(rule.appName, rule.bundleIdentifier);
    // Rules are sorted because only their contents are checked, not their order.
    std::sort(rules.begin(), rules.end());
    // The 300-character class is stored cut to each field's own character limit.
    EXPECT_EQ(rules, (std::vector<std::pair<std::string, std::string>>{
                         {"Café Crème", "Café Crème"},
                         {wideCharacters(AppHUDRule::appNameLimit.characters),
                          wideCharacters(AppHUDRule::bundleIdentifierLimit.characters)},
                     }));
}

// No server listens on :4711, so connecting fails and the source returns an empty list instead of
// skipping.
TEST(X11RunningApplicationSourceUnderXvfb, NoDisplayListsNothing) {
    X11RunningApplicationSource source(std::string(":4711"));
    EXPECT_TRUE(source.runningApplications().empty());
}

}  // namespace
}  // namespace vexo
