#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "VexoKit/System/ManualMainQueue.hpp"

namespace vexo {
namespace {

TEST(ManualMainQueue, RunsJobsFromAnyThreadInPostingOrderWhenDrained) {
    ManualMainQueue queue;
    std::vector<std::string> ran;
    EXPECT_FALSE(queue.waitForJob(std::chrono::milliseconds(10)));

    std::thread poster([&] { queue.post([&] { ran.push_back("from a thread"); }); });
    ASSERT_TRUE(queue.waitForJob(std::chrono::seconds(5)));
    poster.join();
    queue.post([&] {
        ran.push_back("second");
        queue.post([&] { ran.push_back("posted by a job"); });
    });
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(queue.pendingCount(), 2u);

    EXPECT_EQ(queue.drain(), 3u);
    EXPECT_EQ(ran, (std::vector<std::string>{"from a thread", "second", "posted by a job"}));
    EXPECT_EQ(queue.drain(), 0u);
}

}  // namespace
}  // namespace vexo
