#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Platform/DetachedProcessLauncher/LinuxDetachedProcessLauncher.hpp"

namespace vexo::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

/// Polls `done` every 10 ms for up to 5 s.
template <typename Predicate>
bool eventually(Predicate done) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

TEST(LinuxDetachedProcessLauncher, StartsWithoutShellOnNullStreamsAndReapsTheChild) {
    const fs::path folder = fs::temp_directory_path() / ("vexo-launcher-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path record = folder / "record";
    // A descriptor this process forgot to mark close-on-exec must not reach the child.
    const int stray = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(stray, 0);

    const std::vector<std::string> arguments{record.string(), "run", "Backup; rm -rf ~ $(reboot) `id` \"quoted\""};
    LinuxDetachedProcessLauncher launcher;
    const auto before = std::chrono::steady_clock::now();
    ASSERT_TRUE(launcher.launch(std::string(VEXO_FIXTURES_DIR) + "/launcher/records.sh", arguments));
    EXPECT_LT(std::chrono::steady_clock::now() - before, 500ms);  // it does not wait for the child
    ::close(stray);

    ASSERT_TRUE(eventually([&] { return fs::exists(record); }));
    std::ifstream lines(record);
    std::vector<std::string> recorded;
    for (std::string line; std::getline(lines, line);) recorded.push_back(line);
    EXPECT_EQ(recorded, (std::vector<std::string>{"run", "Backup; rm -rf ~ $(reboot) `id` \"quoted\""}));

    // Find the child, now running `sleep`, among this process's children.
    pid_t child = -1;
    ASSERT_TRUE(eventually([&] {
        for (const auto& entry : fs::directory_iterator("/proc")) {
            const std::string name = entry.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos) continue;
            std::ifstream stat(entry.path() / "stat");
            std::string pid, comm, state;
            pid_t parent = 0;
            if (stat >> pid >> comm >> state >> parent && parent == ::getpid() && comm == "(sleep)") {
                child = std::stoi(pid);
                return true;
            }
        }
        return false;
    }));
    // While `sleep` starts, its loader and locale set-up open and close descriptors of their own,
    // so the set is read until it settles; a leaked descriptor would stay and never let it.
    const fs::path descriptors = fs::path("/proc") / std::to_string(child) / "fd";
    const std::set<std::string> nullStreams{"0 /dev/null", "1 /dev/null", "2 /dev/null"};
    std::set<std::string> open;
    EXPECT_TRUE(eventually([&] {
        open.clear();
        std::error_code error;
        for (fs::directory_iterator entry(descriptors, error), end; !error && entry != end; entry.increment(error)) {
            std::error_code gone;
            const fs::path target = fs::read_symlink(entry->path(), gone);
            if (!gone) open.insert(entry->path().filename().string() + " " + target.string());
        }
        return open == nullStreams;
    })) << "descriptors of the child: " << ::testing::PrintToString(open);

    // Once it ends it is reaped: no zombie stays behind in /proc.
    EXPECT_TRUE(eventually([&] { return !fs::exists(fs::path("/proc") / std::to_string(child)); }));
    fs::remove_all(folder);
}

TEST(LinuxDetachedProcessLauncher, AMissingProgramDoesNotStart) {
    LinuxDetachedProcessLauncher launcher;
    EXPECT_FALSE(launcher.launch("/nonexistent/vexo-tool", {"run", "x"}));
    EXPECT_FALSE(launcher.launch(std::string(VEXO_FIXTURES_DIR) + "/launcher", {}));  // a folder
}

}  // namespace
}  // namespace vexo::platform
