#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Support/SpawnedProgram.hpp"
#include "VexoKit/Utilities/ExclusiveFileLock.hpp"
#include "VexoKit/Utilities/FileContents.hpp"
#include "VexoKitCoreTests/KitTestSupport.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;

// The view model on this machine's real engine, without a window: it publishes its live status
// with real figures, and SIGTERM runs the quit sequence and ends it with 0.
TEST(HeadlessViewModel, RunsOnThisMachineAndQuitsCleanlyOnSIGTERM) {
    test::TempDir home;
    test::ScopedEnv data("XDG_DATA_HOME", (home / "data").string());
    test::ScopedEnv config("XDG_CONFIG_HOME", (home / "config").string());
    const auto status = home / "data" / "Morvane" / "SuiteTelemetry" / "vexokesra-live.json";
    const auto blackbox = home / "data" / "VexoKesra" / "blackbox-24h.jsonl";

    testing::SpawnedProgram program({VEXO_HEADLESS_PATH}, home / "output.log");
    ASSERT_TRUE(program.started());
    // The status is put in place anew with each sample. The first sample is shown but not
    // recorded; a later one is recorded before it is published: once a second status stands, a
    // recorded turn has run.
    const auto statusFile = [&] {
        struct stat info {};
        return ::stat(status.c_str(), &info) == 0 ? std::optional<ino_t>(info.st_ino) : std::nullopt;
    };
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!statusFile() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
    const auto first = statusFile();
    ASSERT_TRUE(first) << "no status published";
    while (statusFile() == first && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
    ASSERT_NE(statusFile(), first) << "no second status published";
    std::string text;
    ASSERT_FALSE(FileContents::read(status, text));
    EXPECT_NE(text.find("\"memoryUsedPercent\""), std::string::npos) << text;
    EXPECT_EQ(text.find("\"memoryUsedPercent\":0.0"), std::string::npos) << text;

    EXPECT_EQ(program.terminate(), 0);
    EXPECT_FALSE(std::filesystem::exists(status));
    EXPECT_TRUE(std::filesystem::exists(blackbox));  // the open minute written at quit
    // The runtime log, one JSON line per entry.
    ASSERT_FALSE(FileContents::read(home / "data" / "Morvane" / "VexoKesra" / "logs" / "vexokesra.log", text));
    EXPECT_NE(text.find("\"VexoKesra started on "), std::string::npos) << text;
    EXPECT_NE(text.find("\"VexoKesra terminating cleanly\""), std::string::npos) << text;
}

// Beside an instance that writes the same files (it holds their folder's writer lock), the
// program ends at once with 1 and leaves them alone.
TEST(HeadlessViewModel, BesideAnotherWriterOfTheSameFilesItEndsWithoutTouchingThem) {
    test::TempDir home;
    test::ScopedEnv data("XDG_DATA_HOME", (home / "data").string());
    test::ScopedEnv config("XDG_CONFIG_HOME", (home / "config").string());
    const ExclusiveFileLock writer(home / "data" / "VexoKesra" / "instance.lock");
    ASSERT_TRUE(writer.held());

    testing::SpawnedProgram program({VEXO_HEADLESS_PATH}, home / "output.log");
    ASSERT_TRUE(program.started());
    EXPECT_EQ(program.wait(20s), 1);
    std::string text;
    ASSERT_FALSE(FileContents::read(home / "output.log", text));
    EXPECT_EQ(text, "vexokesra-headless: another instance writes the files in " +
                        (home / "data" / "VexoKesra").string() + "\n");
    // Nothing but the lock in the folder, and no status or log of the suite's.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(home / "data" / "VexoKesra")) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"instance.lock"});
    EXPECT_FALSE(std::filesystem::exists(home / "data" / "Morvane"));
}

}  // namespace
}  // namespace vexo
