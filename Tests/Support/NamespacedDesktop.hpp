#pragma once

// What a whole desktop run for a test in private mount, network and pid namespaces shares,
// whichever desktop it is (GNOME Shell's, KDE Plasma's): the check that its tools are installed
// and that it runs as root, its folders under a fresh temporary root with a session bus's
// configuration, the environment those folders give a program, the launch script started by
// `unshare` with the namespaces' first process found, and the programs run inside them. A session
// derives from it, adds its own checks and the rest of its launch script, and gives the
// environment of a program inside (`environment`).

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Support/DesktopSession.hpp"

namespace vexo::testing {

class NamespacedDesktop {
public:
    /// A program run inside the session's namespaces.
    using Program = PrivateNamespaces::Program;

    NamespacedDesktop(const NamespacedDesktop&) = delete;
    NamespacedDesktop& operator=(const NamespacedDesktop&) = delete;

    bool available() const { return available_; }
    bool isReady() const { return ready_; }
    const std::string& failure() const { return failure_; }
    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path dataHome() const { return root_ / "data"; }
    std::string busAddress() const { return "unix:path=" + (root_ / "session_bus").string(); }

    /// The environment of a program inside: the session's folders, bus and displays.
    virtual std::vector<std::string> environment() const = 0;

    /// Starts `argv` inside the namespaces with the session's environment and `extraEnvironment`
    /// (NAME=value), both outputs in `output`.
    Program startInside(const std::vector<std::string>& argv, const std::filesystem::path& output,
                        const std::vector<std::string>& extraEnvironment = {}) const {
        auto entries = environment();
        entries.insert(entries.end(), extraEnvironment.begin(), extraEnvironment.end());
        return Program(DesktopSession::Process(
            spawnProgram(PrivateNamespaces::insideCommand(namespacePid_, entries, argv), std::nullopt, output)));
    }

    /// Runs `argv` inside the namespaces to its end (at most 10 s); what it wrote.
    DesktopSession::Result runInside(const std::vector<std::string>& argv) const {
        return PrivateNamespaces::run(PrivateNamespaces::insideCommand(namespacePid_, environment(), argv));
    }

protected:
    NamespacedDesktop() = default;

    virtual ~NamespacedDesktop() {
        std::error_code ignored;
        if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
    }

    /// The session's folders, for its first program and every program inside.
    std::vector<std::string> folderEnvironment() const {
        return {
            "PATH=" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"),
            "LANG=C.UTF-8",
            "HOME=" + (root_ / "home").string(),
            "XDG_DATA_HOME=" + dataHome().string(),
            "XDG_CONFIG_HOME=" + (root_ / "config").string(),
            "XDG_CACHE_HOME=" + (root_ / "cache").string(),
            "XDG_RUNTIME_DIR=" + (root_ / "runtime").string(),
        };
    }

    bool fail(const std::string& what) {
        failure_ = what;
        return false;
    }

    /// Whether every one of `tools` is installed, with what the namespaces need besides, and this
    /// process runs as root; `desktop` names the session in the failure.
    bool requireTools(std::vector<std::string> tools, const std::string& desktop) {
        tools.insert(tools.end(), {"unshare", "nsenter", "dbus-daemon", "dbus-send", "ip"});
        for (const auto& tool : tools) {
            if (findProgram(tool).empty()) return fail(tool + " is not installed");
        }
        if (::geteuid() != 0) return fail(desktop + "'s session needs root for its private namespaces");
        return true;
    }

    /// A fresh root under the temporary folder ("vexo-<name>-XXXXXX") with the folders every
    /// session has (home, data, config, cache, a private runtime folder), `extraFolders` beside
    /// them and the session bus's configuration ("session.conf").
    bool makeRoot(const std::string& name, const std::vector<std::string>& extraFolders = {}) {
        std::string pattern = (std::filesystem::temp_directory_path() / ("vexo-" + name + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) return fail("mkdtemp failed");
        root_ = pattern;
        std::vector<std::string> folders{"home", "data", "config", "cache", "runtime"};
        folders.insert(folders.end(), extraFolders.begin(), extraFolders.end());
        std::error_code error;
        for (const auto& folder : folders) {
            std::filesystem::create_directories(root_ / folder, error);
            if (error) return fail("cannot create " + (root_ / folder).string());
        }
        ::chmod((root_ / "runtime").c_str(), 0700);
        std::ofstream(root_ / "session.conf") << PrivateNamespaces::busConfiguration("session", root_ / "session_bus");
        return true;
    }

    /// The launch script's lines that start the session bus and wait for its socket (after the
    /// isolation script and the exports the bus's services need).
    std::string sessionBusLines() const {
        const std::string root = root_.string();
        return "dbus-daemon --config-file=" + root + "/session.conf --nofork --nopidfile &\n" + "while [ ! -S " + root +
               "/session_bus ]; do sleep 0.05; done\n";
    }

    /// Writes `script` as "launch.sh" and runs it with only the session's folders in its
    /// environment, in new namespaces, its output in `log`; true once the session bus listens and
    /// the namespaces' first process is known. `what` names the session in the failure.
    bool launch(const std::string& script, const std::filesystem::path& log, DesktopSession::Process& first,
                const std::string& what) {
        std::ofstream(root_ / "launch.sh") << script;
        const std::vector<std::string> environment = folderEnvironment();
        std::vector<std::string> command{"env", "-i"};
        command.insert(command.end(), environment.begin(), environment.end());
        command.insert(command.end(), {"unshare", "--mount", "--net", "--pid", "--fork", "--mount-proc", "--kill-child",
                                       "sh", (root_ / "launch.sh").string()});
        first = DesktopSession::Process(spawnProgram(command, std::nullopt, log));
        if (!DesktopSession::waitUntil(
                [&] { return std::filesystem::exists(root_ / "session_bus") || !first.isRunning(); },
                std::chrono::seconds(20)) ||
            !first.isRunning()) {
            return fail(what + " did not start: " + readFile(log));
        }
        namespacePid_ = PrivateNamespaces::firstProcess(first.pid());
        if (namespacePid_ <= 0) return fail("no process in " + what + "'s namespace");
        return true;
    }

    bool available_ = false;
    bool ready_ = false;
    std::string failure_;
    std::filesystem::path root_;
    pid_t namespacePid_ = -1;
};

}  // namespace vexo::testing
