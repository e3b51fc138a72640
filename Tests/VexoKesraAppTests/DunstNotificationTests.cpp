// The alert notifications as a real notification server receives them: dunst under a private X
// server, on a session bus of the test's own, read back through its history (dunstctl).
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sdbus-c++/sdbus-c++.h>

#include "Support/PrivateSessionBus.hpp"
#include "VexoKesraApp/Shell/DesktopKesraNotificationService.hpp"
#include "VexoKesraApp/Shell/FakeKesraAlertSoundPlayer.hpp"
#include "VexoKesraApp/Shell/FreedesktopNotificationServer.hpp"
#include "VexoKesraCore/Models/AlertSettings.hpp"
#include "VexoKitCoreTests/KitTestSupport.hpp"
#include "VexoKitCoreTests/XvfbServer.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Looks only in /usr/bin, so a program installed anywhere else counts as missing and the test is
// skipped.
bool installed(const char* program) {
    return std::filesystem::exists(std::filesystem::path("/usr/bin") / program);
}

// Opens a new connection to the given bus address on every call and asks the bus daemon whether
// the name is owned. Any exception, for example while the bus is still starting, gives false, so
// the polling loops simply keep waiting.
bool nameHasOwner(const std::string& address, const std::string& name) {
    try {
        auto connection = sdbus::createSessionBusConnectionWithAddress(address);
        auto proxy = sdbus::createProxy(*connection, "org.freedesktop.DBus", "/org/freedesktop/DBus");
        bool owned = false;
        proxy->callMethod("NameHasOwner").onInterface("org.freedesktop.DBus").withArguments(name).storeResultsTo(owned);
        return owned;
    } catch (...) {
        return false;
    }
}

// One notification as dunst's history records it; the defaulted == lets gtest compare whole
// vectors of them.
struct Shown {
    std::string appName;
    std::string summary;
    std::string body;
    bool operator==(const Shown&) const = default;
};

// Lets gtest print a mismatched Shown field by field in failure messages.
std::ostream& operator<<(std::ostream& out, const Shown& shown) {
    return out << "{" << shown.appName << " | " << shown.summary << " | " << shown.body << "}";
}

/// A running dunst on its own X server and bus.
struct DunstDesktop {
    // Members are constructed in declaration order and destroyed in reverse, so dunst is stopped
    // before the bus, the X server and the directory it uses go away.
    test::TempDir dir;
    test::XvfbServer x;
    test::PrivateSessionBus bus;
    // HOME and the XDG directories point into the temp directory, so dunst's configuration and
    // data paths stay inside the test's own directory.
    std::map<std::string, std::string> environment;
    std::unique_ptr<test::DesktopChild> dunst;

    DunstDesktop() {
        // If Xvfb or the bus failed to start, dunst is never launched and ready() reports false.
        if (!x.display() || bus.address().empty()) return;
        environment = {{"DISPLAY", *x.display()},
                       {"DBUS_SESSION_BUS_ADDRESS", bus.address()},
                       {"HOME", dir.path().string()},
                       {"XDG_CONFIG_HOME", (dir / "config").string()},
                       {"XDG_DATA_HOME", (dir / "data").string()}};
        dunst = std::make_unique<test::DesktopChild>(std::vector<std::string>{"dunst"}, environment, dir / "dunst.log");
        // Polls every 50 ms for up to 15 s until dunst owns the notifications name, and stops
        // early if dunst exits. A timeout is not an error here; ready() checks again.
        const auto deadline = std::chrono::steady_clock::now() + 15s;
        while (std::chrono::steady_clock::now() < deadline && dunst->running()) {
            if (nameHasOwner(bus.address(), "org.freedesktop.Notifications")) return;
            std::this_thread::sleep_for(50ms);
        }
    }

    // Rechecks both conditions rather than trusting the constructor, whose wait may have ended on
    // the deadline or on dunst exiting.
    bool ready() { return dunst && dunst->running() && nameHasOwner(bus.address(), "org.freedesktop.Notifications"); }

    // Runs a command with dunst's environment so that dunstctl reaches this dunst over the private
    // bus; its output goes to a file that is then read back as text.
    std::string run(const std::vector<std::string>& args) {
        const fs::path output = dir / "dunstctl.out";
        test::DesktopChild child(args, environment, output);
        // A nonzero exit or a timeout after 10 s fails the test, reported with the subcommand name
        // in args[1].
        EXPECT_EQ(child.wait(10s), 0) << args.at(1);
        std::ifstream in(output);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    /// What dunst has shown, oldest first: the open notifications are closed into the history first.
    std::vector<Shown> history() {
        // Closing everything first moves notifications still on screen into the history; without
        // it they would be missing from the list.
        run({"dunstctl", "close-all"});
        // In dunstctl's history JSON, data[0] is the list of entries, and each field is wrapped in
        // an object under "data".
        const auto json = nlohmann::json::parse(run({"dunstctl", "history"}));
        std::vector<Shown> shown;
        for (const auto& entry : json.at("data").at(0)) {
            shown.push_back({entry.at("appname").at("data").get<std::string>(),
                             entry.at("summary").at("data").get<std::string>(),
                             entry.at("body").at("data").get<std::string>()});
        }
        std::reverse(shown.begin(), shown.end());  // dunst lists the newest first
        return shown;
    }
};

// Same as the fake-based tests' event builder, but the time is given as whole seconds after
// 1,700,000,000.
KesraAlertEvent alertEvent(KesraAlertKind kind, KesraAlertSeverity severity, int seconds, std::string en,
                           std::string tr) {
    KesraAlertEvent e;
    e.timestamp = Date(std::chrono::seconds(1'700'000'000 + seconds));
    e.kind = kind;
    e.severity = severity;
    e.messageEN = std::move(en);
    e.messageTR = std::move(tr);
    return e;
}

TEST(DunstNotifications, TheServerShowsTheAlertsTitleAndMessage) {
    // The test depends on all four programs and skips rather than fails if any one is absent.
    for (const char* program : {"dunst", "dunstctl", "dbus-daemon", "Xvfb"}) {
        if (!installed(program)) GTEST_SKIP() << program << " is not installed";
    }
    DunstDesktop desktop;
    ASSERT_TRUE(desktop.ready()) << "dunst did not start";

    // A real server pointed at the private bus, so the posts reach this dunst and not the user's
    // desktop.
    auto server = std::make_unique<FreedesktopNotificationServer>(
        FreedesktopNotificationServer::Options{.sessionBusAddress = desktop.bus.address()});
    // Raw views kept before the moves: one to wait for the sends, one to read the sounds played.
    FreedesktopNotificationServer* serverView = server.get();
    auto sounds = std::make_unique<FakeKesraAlertSoundPlayer>();
    FakeKesraAlertSoundPlayer* soundsView = sounds.get();
    // true marks the service as the application, so notifications are actually posted.
    DesktopKesraNotificationService service(std::move(server), std::move(sounds), true);
    AlertSettings settings = AlertSettings::defaultRecord();
    settings.systemNotificationsEnabled = true;
    settings.soundAlertEnabled = true;

    // Three alerts in one sample: the first two are posted. Then one in Turkish.
    service.deliver({alertEvent(KesraAlertKind::highCPUUsage, KesraAlertSeverity::warning, 0,
                                "CPU load sustained at 93% (threshold 90%)", "CPU yükü %93 seviyesinde (eşik %90)"),
                     alertEvent(KesraAlertKind::highCPUTemperature, KesraAlertSeverity::critical, 0,
                                "CPU temperature critical: 97 °C", "CPU sıcaklığı kritik: 97 °C"),
                     alertEvent(KesraAlertKind::lowBattery, KesraAlertSeverity::warning, 0, "Battery low: 9% remaining",
                                "Düşük pil: %9 kaldı")},
                    settings, VexoLanguage::en);
    // A second batch, five seconds later and in Turkish; as a warning it takes the Turkish
    // hardware title.
    service.deliver({alertEvent(KesraAlertKind::highMemoryPressure, KesraAlertSeverity::warning, 5,
                                "Memory pressure high: 91% used", "Bellek basıncı yüksek: %91 kullanımda")},
                    settings, VexoLanguage::tr);
    // Must succeed within 15 s before the history is read, so that dunst has received every post.
    ASSERT_TRUE(serverView->waitUntilSent(15s));

    // lowBattery is absent because only the first two alerts of a batch are posted; every entry
    // carries the app name VexoKesra.
    EXPECT_EQ(desktop.history(),
              (std::vector<Shown>{
                  {"VexoKesra", "VexoKesra Hardware Alert", "CPU load sustained at 93% (threshold 90%)"},
                  {"VexoKesra", "VexoKesra Critical Alert", "CPU temperature critical: 97 °C"},
                  {"VexoKesra", "VexoKesra Donanım Uyarısı", "Bellek basıncı yüksek: %91 kullanımda"},
              }));
    // One sound per batch: Basso for the batch that holds a critical alert, then Glass for the
    // warning-only batch.
    EXPECT_EQ(soundsView->played, (std::vector<std::string>{"Basso", "Glass"}));
}

}  // namespace
}  // namespace vexo
