#pragma once

// Programs started by a test or a benchmark: finding one, running it with its output in a file,
// ending it; and a temporary folder removed afterwards.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace vexo::testing {

/// The full path of an installed program, or empty.
inline std::string findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (dir.empty()) continue;
        const std::filesystem::path candidate = std::filesystem::path(dir) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return {};
}

/// Starts `argv` (its first word looked up on PATH unless it is a path) with `environment`
/// (NAME=value entries; this process's own when none), its standard input from /dev/null, what
/// it writes appended to `output` (its standard output to `stdoutFd` instead, when one is given),
/// `extraFd` as its descriptor 3 when one is given, in a process group of its own, so that a
/// signal meant for the test runner never reaches it. -1 when it could not start.
inline pid_t spawnProgram(const std::vector<std::string>& argv,
                          const std::optional<std::vector<std::string>>& environment,
                          const std::filesystem::path& output, int stdoutFd = -1, int extraFd = -1) {
    if (argv.empty()) return -1;
    std::vector<std::string> words = argv;
    if (words[0].find('/') == std::string::npos) {
        words[0] = findProgram(words[0]);
    } else if (::access(words[0].c_str(), X_OK) != 0) {
        words[0].clear();
    }
    if (words[0].empty()) return -1;
    std::vector<char*> args;
    for (auto& word : words) args.push_back(word.data());
    args.push_back(nullptr);
    std::vector<std::string> entries = environment.value_or(std::vector<std::string>{});
    std::vector<char*> envp;
    for (auto& entry : entries) envp.push_back(entry.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    ::posix_spawn_file_actions_adddup2(&actions, stdoutFd >= 0 ? stdoutFd : STDERR_FILENO, STDOUT_FILENO);
    if (extraFd >= 0) ::posix_spawn_file_actions_adddup2(&actions, extraFd, 3);
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    ::posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = -1;
    if (::posix_spawn(&pid, args[0], &actions, &attributes, args.data(), environment ? envp.data() : environ) != 0) {
        pid = -1;
    }
    ::posix_spawn_file_actions_destroy(&actions);
    ::posix_spawnattr_destroy(&attributes);
    return pid;
}

/// A fresh folder under the temporary directory, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vexo-run-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// A child program with its standard input from `input` (or /dev/null) and both outputs in
/// `output`; ended with SIGTERM (SIGKILL after 5 s) when the object goes, if still running.
class SpawnedProgram {
public:
    SpawnedProgram(const std::vector<std::string>& args, const std::filesystem::path& output,
                   const std::filesystem::path& input = "/dev/null") {
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~SpawnedProgram() { terminate(); }
    SpawnedProgram(const SpawnedProgram&) = delete;
    SpawnedProgram& operator=(const SpawnedProgram&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    /// The exit status, or -1 when it had to be killed or `limit` passed.
    int wait(std::chrono::milliseconds limit) {
        if (pid_ <= 0) return status_;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        int raw = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            if (::waitpid(pid_, &raw, WNOHANG) == pid_) {
                pid_ = -1;
                status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
                return status_;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }

    int terminate() {
        if (pid_ <= 0) return status_;
        ::kill(pid_, SIGTERM);
        if (wait(std::chrono::seconds(5)) >= 0 || pid_ <= 0) return status_;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        return -1;
    }

private:
    pid_t pid_ = -1;
    int status_ = -1;
};

}  // namespace vexo::testing
