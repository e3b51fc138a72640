/*
 * Tests how LinuxWorkspace hands paths to the desktop file manager. It builds percent-encoded file
 * URIs and sends ShowItems and ShowFolders calls on the org.freedesktop.FileManager1 interface
 * over a given D-Bus address. Without a reachable bus the calls must simply do nothing. The bus
 * round trip is built only when VEXO_HAVE_SDBUS is set, and it is skipped when there is no session
 * bus or the name is already owned.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/Workspace/LinuxWorkspace.hpp"

#if VEXO_HAVE_SDBUS
#include <sdbus-c++/sdbus-c++.h>
#endif

namespace vexo::platform {
namespace {

TEST(LinuxWorkspaceFileManager, WritesFileURIsWithEscapedBytes) {
    // A space becomes %20, while slashes, dots and hyphens stay as they are.
    EXPECT_EQ(LinuxWorkspace::fileURI("/home/ada/.local/share/Morvane/Vexo Kesra/logs/vexo-kesra.log"),
              "file:///home/ada/.local/share/Morvane/Vexo%20Kesra/logs/vexo-kesra.log");
    // %, # and ? are escaped, each byte of a multi-byte sequence is escaped separately, and ~ and
    // _ stay unescaped.
    EXPECT_EQ(LinuxWorkspace::fileURI("/tmp/a%b#c?d/\xC3\xA9~_"), "file:///tmp/a%25b%23c%3Fd/%C3%A9~_");
}

TEST(LinuxWorkspaceFileManager, WithoutABusNothingHappens) {
    // The fourth argument is the bus address; a nonexistent socket path means no connection can be
    // made.
    LinuxWorkspace workspace{SysRoot{}, 0, nullptr, "unix:path=/nonexistent/vexo-test-bus"};
    workspace.activateFileViewerSelecting({"/tmp/x.log"});
    // The test passes as long as neither call throws or crashes.
    workspace.openFolder("/tmp");
}

#if VEXO_HAVE_SDBUS
/// A stand-in file manager on the private session bus of the test run.
TEST(LinuxWorkspaceFileManager, AsksTheSessionsFileManager) {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address == nullptr) GTEST_SKIP() << "no session bus";
    std::unique_ptr<sdbus::IConnection> connection;
    try {
        // Owning the well-known name routes the workspace's calls to this object; it throws if
        // another owner already holds it.
        connection = sdbus::createSessionBusConnection("org.freedesktop.FileManager1");
    } catch (const sdbus::Error& error) {
        GTEST_SKIP() << "cannot own the file manager's name on this bus: " << error.what();
    }
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::string> calls;
    // Handlers run on the event-loop thread, so they record under the mutex and wake the waiting
    // test.
    const auto record = [&](const std::string& method, const std::vector<std::string>& uris,
                            const std::string& startup) {
        const std::lock_guard guard(mutex);
        std::string call = method + " startup=" + startup;
        for (const auto& uri : uris) call += " " + uri;
        calls.push_back(call);
        arrived.notify_all();
    };
    auto manager = sdbus::createObject(*connection, "/org/freedesktop/FileManager1");
    manager->registerMethod("ShowItems")
        .onInterface("org.freedesktop.FileManager1")
        .implementedAs([&](const std::vector<std::string>& uris, const std::string& startup) {
            record("ShowItems", uris, startup);
        });
    manager->registerMethod("ShowFolders")
        .onInterface("org.freedesktop.FileManager1")
        .implementedAs([&](const std::vector<std::string>& uris, const std::string& startup) {
            record("ShowFolders", uris, startup);
        });
    manager->finishRegistration();
    // The loop runs on its own thread, so the handlers can answer while the test thread blocks
    // below.
    connection->enterEventLoopAsync();

    LinuxWorkspace workspace{SysRoot{}, 0, nullptr, std::string(address)};
    workspace.activateFileViewerSelecting({"/logs/vexo kesra.log"});
    workspace.openFolder("/logs");
    {
        std::unique_lock lock(mutex);
        // Waits up to 5 s for both calls; the predicate guards against spurious wakeups.
        arrived.wait_for(lock, std::chrono::seconds(5), [&] { return calls.size() == 2; });
    }
    // Once the loop stops, no handler writes to calls while it is compared.
    connection->leaveEventLoop();
    // The startup token is sent empty, and the blank in the name arrives as %20.
    EXPECT_EQ(calls, (std::vector<std::string>{"ShowItems startup= file:///logs/vexo%20kesra.log",
                                               "ShowFolders startup= file:///logs"}));
}
#endif

}  // namespace
}  // namespace vexo::platform
