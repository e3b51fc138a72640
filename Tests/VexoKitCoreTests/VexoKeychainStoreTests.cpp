#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "KitTestSupport.hpp"
#include "Platform/KeychainItems/FakeKeychainItems.hpp"
#include "Platform/KeychainItems/KeychainItems.hpp"
#include "VexoKit/System/OSStatusError.hpp"
#include "VexoKit/System/VexoKeychainStore.hpp"

namespace vexo {
namespace {

using platform::KeychainItems;
using test::TempDir;
using test::writeFile;

/// A helper program run for one test: started with its own environment (and `input` on its
/// standard input), killed with the test — or with the test program, should that die first.
class ChildProgram {
public:
    ChildProgram(std::vector<std::string> arguments, std::vector<std::string> environment, const std::string& input,
                 bool quiet = false) {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) return;
        const pid_t parent = ::getpid();
        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent) ::_exit(127);
            ::dup2(pipeEnds[0], STDIN_FILENO);
            ::close(pipeEnds[0]);
            ::close(pipeEnds[1]);
            if (quiet) {
                const int null = ::open("/dev/null", O_WRONLY);
                ::dup2(null, STDOUT_FILENO);
                ::dup2(null, STDERR_FILENO);
            }
            std::vector<char*> argv;
            for (auto& argument : arguments) argv.push_back(argument.data());
            argv.push_back(nullptr);
            std::vector<char*> envp;
            for (auto& variable : environment) envp.push_back(variable.data());
            envp.push_back(nullptr);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(pipeEnds[0]);
        if (pid_ > 0 && !input.empty()) (void)!::write(pipeEnds[1], input.data(), input.size());
        ::close(pipeEnds[1]);
    }
    ~ChildProgram() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    bool started() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
};

/// A session bus of this test program's own: nothing is on it but what a test starts, and it
/// starts no service on demand, so no Secret Service of the machine ever answers, and tests
/// running in parallel don't meet. The bus must outlive every test of the program (GLib ends a
/// program whose session bus goes away), yet it must not stay a child of the program: a test
/// that counts this program's children (the process runner's) would find it. So a guardian
/// process of its own runs the bus daemon and stops it once this program is gone (the guardian
/// sees the end of a pipe whose writing end only this program holds); the process started here
/// to launch the guardian is reaped at once.
class PrivateSessionBus {
public:
    static const std::string& address() {
        static PrivateSessionBus bus;
        return bus.address_;
    }

private:
    PrivateSessionBus() {
        const auto socket = dir_ / "bus";
        writeFile(dir_ / "bus.conf",
                  "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                  " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                  "<busconfig><type>session</type><listen>unix:path=" +
                      socket.string() +
                      "</listen>"
                      "<auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\"/>"
                      "<allow receive_sender=\"*\"/><allow own=\"*\"/></policy></busconfig>\n");
        startGuardedDaemon({"/usr/bin/dbus-daemon", "--nofork", "--nopidfile",
                            "--config-file=" + (dir_ / "bus.conf").string()});
        for (int i = 0; i < 3000 && !std::filesystem::exists(socket); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        address_ = "unix:path=" + socket.string();
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
    }

    void startGuardedDaemon(std::vector<std::string> arguments) {
        int lifeline[2];
        if (::pipe2(lifeline, O_CLOEXEC) != 0) return;
        const pid_t launcher = ::fork();
        if (launcher == 0) {
            // The launcher: starts the guardian and leaves at once, so the guardian is no child
            // of the test program.
            if (::fork() != 0) ::_exit(0);
            ::close(lifeline[1]);
            const pid_t daemon = ::fork();
            if (daemon == 0) {
                ::close(lifeline[0]);
                const int null = ::open("/dev/null", O_RDWR);
                ::dup2(null, STDIN_FILENO);
                ::dup2(null, STDOUT_FILENO);
                ::dup2(null, STDERR_FILENO);
                std::vector<char*> argv;
                for (auto& argument : arguments) argv.push_back(argument.data());
                argv.push_back(nullptr);
                char path[] = "PATH=/usr/bin:/bin";
                char* envp[] = {path, nullptr};
                ::execve(argv[0], argv.data(), envp);
                ::_exit(127);
            }
            // The guardian: waits for the program's end, then ends the bus and reaps it.
            char byte = 0;
            while (::read(lifeline[0], &byte, 1) < 0 && errno == EINTR) {
            }
            if (daemon > 0) {
                ::kill(daemon, SIGTERM);
                ::waitpid(daemon, nullptr, 0);
            }
            ::_exit(0);
        }
        ::close(lifeline[0]);
        if (launcher > 0) ::waitpid(launcher, nullptr, 0);
        // The writing end stays open (and closes on exec) until this program ends.
    }

    TempDir dir_;
    std::string address_;
};

/// GNOME Keyring serving the Secret Service on the private bus, with a fresh login keyring in a
/// temporary home, unlocked with a password given on its standard input.
class KeyringDaemon {
public:
    KeyringDaemon() {
        const std::string home = (dir_ / "home").string();
        std::filesystem::create_directories(dir_ / "home");
        std::filesystem::create_directories(dir_ / "runtime");
        std::filesystem::permissions(dir_ / "runtime", std::filesystem::perms::owner_all);
        daemon_ = std::make_unique<ChildProgram>(
            std::vector<std::string>{"/usr/bin/gnome-keyring-daemon", "--foreground", "--components=secrets",
                                     "--unlock"},
            std::vector<std::string>{"PATH=/usr/bin:/bin", "HOME=" + home, "XDG_DATA_HOME=" + home + "/data",
                                     "XDG_CONFIG_HOME=" + home + "/config",
                                     "XDG_RUNTIME_DIR=" + (dir_ / "runtime").string(),
                                     "DBUS_SESSION_BUS_ADDRESS=" + PrivateSessionBus::address()},
            "test keyring password", true);
    }

    /// Waits until the service answers on the bus.
    bool waitUntilServing() const {
        for (int i = 0; i < 1500; ++i) {
            std::vector<std::uint8_t> ignored;
            if (VexoKeychainStore::system().copySecret("probe", "probe", ignored) !=
                KeychainItems::statusNotAvailable) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

private:
    TempDir dir_;
    std::unique_ptr<ChildProgram> daemon_;
};

TEST(VexoKeychainStore, SavesLoadsUpdatesAndDeletesInTheSecretService) {
    PrivateSessionBus::address();
    KeyringDaemon keyring;
    ASSERT_TRUE(keyring.waitUntilServing());

    EXPECT_EQ(VexoKeychainStore::load("com.morvane.test", "alice"), std::nullopt);
    VexoKeychainStore::save("first secret", "com.morvane.test", "alice");
    EXPECT_EQ(VexoKeychainStore::load("com.morvane.test", "alice"), "first secret");

    // A second save for the pair replaces the secret.
    VexoKeychainStore::save("zweites Geheimnis: äöü ✓", "com.morvane.test", "alice");
    EXPECT_EQ(VexoKeychainStore::load("com.morvane.test", "alice"), "zweites Geheimnis: äöü ✓");

    // Pairs that differ only in the account, or only in the service, are separate items.
    VexoKeychainStore::save("bob's", "com.morvane.test", "bob");
    VexoKeychainStore::save("other service", "com.morvane.other", "alice");
    EXPECT_EQ(VexoKeychainStore::load("com.morvane.test", "alice"), "zweites Geheimnis: äöü ✓");
    EXPECT_EQ(VexoKeychainStore::load("com.morvane.test", "bob"), "bob's");
    EXPECT_EQ(VexoKeychainStore::load("com.morvane.other", "alice"), "other service");

    VexoKeychainStore::remove("com.morvane.test", "alice");
    EXPECT_EQ(VexoKeychainStore::load("com.morvane.test", "alice"), std::nullopt);
    EXPECT_EQ(VexoKeychainStore::load("com.morvane.test", "bob"), "bob's");
    // Deleting what is not there does nothing.
    VexoKeychainStore::remove("com.morvane.test", "alice");
    VexoKeychainStore::remove("com.morvane.never", "saved");
    EXPECT_EQ(VexoKeychainStore::load("com.morvane.other", "alice"), "other service");
}

TEST(VexoKeychainStore, FailsToSaveWithoutASecretService) {
    PrivateSessionBus::address();
    try {
        VexoKeychainStore::save("secret", "com.morvane.test", "nobody");
        FAIL() << "saved without a Secret Service";
    } catch (const OSStatusError& error) {
        EXPECT_EQ(error.domain(), "NSOSStatusErrorDomain");
        EXPECT_EQ(error.code(), KeychainItems::statusNotAvailable);
        EXPECT_STREQ(error.what(), "The operation couldn\u2019t be completed. (OSStatus error -25291.)");
    }
    EXPECT_EQ(VexoKeychainStore::load("com.morvane.test", "nobody"), std::nullopt);
    VexoKeychainStore::remove("com.morvane.test", "nobody");
}

TEST(VexoKeychainStore, ReportsTheKeychainsStatusAndReadsOnlyUTF8) {
    platform::FakeKeychainItems keychain;
    keychain.items[{"svc", "binary"}] = {0xff, 0xfe, 'a'};
    EXPECT_EQ(VexoKeychainStore::load("svc", "binary", keychain), std::nullopt);

    keychain.failWith = KeychainItems::statusInteractionNotAllowed;
    try {
        VexoKeychainStore::save("secret", "svc", "acct", keychain);
        FAIL() << "a refused save was reported as success";
    } catch (const OSStatusError& error) {
        EXPECT_EQ(error.code(), KeychainItems::statusInteractionNotAllowed);
    }
    EXPECT_EQ(VexoKeychainStore::load("svc", "binary", keychain), std::nullopt);
    VexoKeychainStore::remove("svc", "binary", keychain);
    keychain.failWith.reset();
    EXPECT_EQ(keychain.items.count({"svc", "binary"}), 1u);
}

}  // namespace
}  // namespace vexo
