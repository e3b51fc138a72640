/*
 * Starts a program with posix_spawn, its standard streams on /dev/null and, on glibc 2.34 or
 * later, every other descriptor closed, with signal state set through ChildSignalDefaults. After a
 * successful start a detached thread waits for the child, so launch returns at once.
 */
#include "Platform/DetachedProcessLauncher/LinuxDetachedProcessLauncher.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <thread>

#include "Platform/Support/ChildSignalDefaults.hpp"

extern char** environ;

namespace vexo::platform {

bool LinuxDetachedProcessLauncher::launch(const std::string& path, const std::vector<std::string>& arguments) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
#if defined(__GLIBC__) && __GLIBC_PREREQ(2, 34)
    // The child gets nothing of ours beyond its three standard streams.
    ::posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
#endif
    ::posix_spawnattr_init(&attributes);
    // POSIX_SPAWN_SETSID is passed only when the launcher was built with newSession.
    ChildSignalDefaults::apply(attributes, static_cast<short>(newSession_ ? POSIX_SPAWN_SETSID : 0));

    // The strings are copied so argv can hold writable char pointers into them; argv[0] is the
    // path itself, and the vector ends with the null pointer that exec requires.
    std::vector<std::string> argStrings;
    argStrings.reserve(arguments.size() + 1);
    argStrings.push_back(path);
    argStrings.insert(argStrings.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    argv.reserve(argStrings.size() + 1);
    for (auto& arg : argStrings) argv.push_back(arg.data());
    argv.push_back(nullptr);

    pid_t pid = -1;
    // glibc reports a failed exec here and reaps that child itself.
    const int spawned = ::posix_spawn(&pid, path.c_str(), &actions, &attributes, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::posix_spawnattr_destroy(&attributes);
    // On failure no child exists, so there is nothing to reap.
    if (spawned != 0) return false;

    const auto reap = [pid] {
        int status = 0;
        // Retries only when a signal interrupts the wait; any other error ends it, and the exit
        // status is discarded.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    };
    try {
        std::thread(reap).detach();
    } catch (const std::system_error&) {
        reap();  // No thread to spare: wait here rather than leave a zombie behind.
    }
    return true;
}

}  // namespace vexo::platform
