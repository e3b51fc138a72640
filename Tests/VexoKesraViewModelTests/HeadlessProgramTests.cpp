#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "Support/SpawnedProgram.hpp"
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
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!std::filesystem::exists(status) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(50ms);
    }
    std::this_thread::sleep_for(3s);  // a few recorded turns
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

}  // namespace
}  // namespace vexo
