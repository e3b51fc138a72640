#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "Platform/DetachedProcessLauncher/LinuxDetachedProcessLauncher.hpp"
#include "Support/Eventually.hpp"

namespace vexo::platform {
namespace {

namespace fs = std::filesystem;
using test::eventually;

TEST(LinuxDetachedProcessLauncher, StartsWithoutShellOnNullStreamsAndReapsTheChild) {
    const fs::path folder = fs::temp_directory_path() / ("vexo-launcher-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path record = folder / "record";
    // A descriptor this process forgot to mark close-on-exec must not reach the child.
    const int stray = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(stray, 0);

    const std::vector<std::string> arguments{record.string(), "run", "Backup; rm -rf ~ $(reboot) `id` \"quoted\""};
    LinuxDetachedProcessLauncher launcher;
    ASSERT_TRUE(launcher.launch(std::string(VEXO_FIXTURES_DIR) + "/launcher/records.sh", arguments));
    ::close(stray);

    ASSERT_TRUE(eventually([&] { return fs::exists(record); }));
    std::ifstream lines(record);
    std::vector<std::string> recorded;
    for (std::string line; std::getline(lines, line);) recorded.push_back(line);
    EXPECT_EQ(recorded, (std::vector<std::string>{"run", "Backup; rm -rf ~ $(reboot) `id` \"quoted\""}));

    // Find the child, now running `sleep`, among this process's children. It sleeps for 30 s unless
    // the test ends it, so finding it still running shows that the launch did not wait for it.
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
    ASSERT_EQ(::kill(child, SIGTERM), 0);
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
