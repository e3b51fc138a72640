// GNOME Shell's overview heard on a bus of the test's own: the watcher's start waits for no
// answer of the bus (a stalled bus holds up nothing), and only the name's owner opening its
// overview counts, also after the name changed hands.
#ifdef VEXO_HAS_QTDBUS

#include <chrono>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include <gtest/gtest.h>

#include "Support/PrivateSessionBus.hpp"
#include "VexoKesraApp/MenuBar/Tray/ShellOverviewWatcher.hpp"
#include "VexoKesraAppTests/AppTestSupport.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;

constexpr const char* kShell = "org.gnome.Shell";

/// What GNOME Shell sends as its overview opens or closes, sent from `sender`, which then waits
/// for the bus to have passed it on (a call the bus answers after it).
void sendOverviewActive(QDBusConnection& sender, bool active, const QString& interface = kShell) {
    auto signal =
        QDBusMessage::createSignal("/org/gnome/Shell", "org.freedesktop.DBus.Properties", "PropertiesChanged");
    signal << interface << QVariantMap{{QStringLiteral("OverviewActive"), active}} << QStringList{};
    sender.send(signal);
    sender.interface()->isServiceRegistered(kShell);
}

class ShellOverviewWatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (bus_.address().empty()) GTEST_SKIP() << "dbus-daemon did not start";
    }
    void TearDown() override {
        for (const auto& name : names_) QDBusConnection::disconnectFromBus(name);
    }

    /// A connection of the test's own to the bus.
    QDBusConnection connection(const QString& name) {
        names_.push_back(name);
        return QDBusConnection::connectToBus(QString::fromStdString(bus_.address()), name);
    }

    /// Once this returns, everything the bus passed on to the connection `name` before has been
    /// delivered: the bus answers the connection's question after it, the answer is read after
    /// it, and what was read before goes out in the next turn of the loop.
    static void drain(const QString& name) {
        QDBusConnection(name).interface()->isServiceRegistered(kShell);
        QCoreApplication::processEvents();
    }

    test::PrivateSessionBus bus_;
    std::vector<QString> names_;
};

TEST_F(ShellOverviewWatcherTest, ItsStartWaitsForNoAnswerOfAStalledBus) {
    ASSERT_TRUE(connection("watcher").isConnected());
    QDBusConnection shell = connection("shell");
    ASSERT_TRUE(shell.registerService(kShell));
    ASSERT_TRUE(bus_.stall());
    int opened = 0;
    const auto started = std::chrono::steady_clock::now();
    ShellOverviewWatcher watcher([&] { ++opened; }, nullptr, "watcher");
    const auto took = std::chrono::steady_clock::now() - started;
    ASSERT_TRUE(bus_.resume());
    // A question that waited for the stalled bus would end only with QtDBus's own time-out, 25 s.
    EXPECT_LT(took, 10s) << "the watcher waited for the bus";
    // And once the bus answers again, it hears the shell.
    EXPECT_TRUE(test::processEventsUntil(
        [&] {
            sendOverviewActive(shell, true);
            return opened > 0;
        },
        30s));
}

TEST_F(ShellOverviewWatcherTest, OnlyTheOverviewOfTheNamesOwnerOpeningCounts) {
    QDBusConnection shell = connection("shell");
    QDBusConnection other = connection("other");
    ASSERT_TRUE(shell.registerService(kShell));
    ASSERT_TRUE(connection("watcher").isConnected());
    int opened = 0;
    ShellOverviewWatcher watcher([&] { ++opened; }, nullptr, "watcher");
    // Once the watcher hears `owner` (it learns who owns the name without waiting), and the
    // openings sent until then are in.
    const auto hears = [&](QDBusConnection& owner) {
        opened = 0;
        const bool heard = test::processEventsUntil(
            [&] {
                sendOverviewActive(owner, true);
                return opened > 0;
            },
            30s);
        drain("watcher");
        return heard;
    };
    ASSERT_TRUE(hears(shell));

    struct Sent {
        const char* what;
        QDBusConnection* sender;
        bool active;
        QString interface;
        int counted;
    };
    // Each sent, then the owner's opening, which counts; both are in once the watcher's
    // connection is drained.
    const auto expectCounted = [&](QDBusConnection& owner, const std::vector<Sent>& table) {
        for (const auto& sent : table) {
            SCOPED_TRACE(sent.what);
            opened = 0;
            sendOverviewActive(*sent.sender, sent.active, sent.interface);
            sendOverviewActive(owner, true);
            ASSERT_TRUE(test::processEventsUntil([&] { return opened >= sent.counted + 1; }, 30s));
            drain("watcher");
            EXPECT_EQ(opened, sent.counted + 1);
        }
    };
    expectCounted(shell, {
        {"the owner's overview opening", &shell, true, kShell, 1},
        {"the owner's overview closing", &shell, false, kShell, 0},
        {"another interface's property of the owner", &shell, true, "org.gnome.Shell.Extensions", 0},
        {"another program's overview opening", &other, true, kShell, 0},
    });

    // The name changes hands: the new owner counts, the old one no more.
    ASSERT_TRUE(shell.unregisterService(kShell));
    ASSERT_TRUE(other.registerService(kShell));
    ASSERT_TRUE(hears(other));
    expectCounted(other, {
        {"the new owner's overview opening", &other, true, kShell, 1},
        {"the old owner's overview opening", &shell, true, kShell, 0},
    });
}

}  // namespace
}  // namespace vexo

#endif
