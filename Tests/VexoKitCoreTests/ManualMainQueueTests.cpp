/*
 * Tests ManualMainQueue, whose jobs run only when the test calls drain or advance. Immediate jobs
 * run in posting order, whatever thread posted them, and jobs posted during a drain run in that
 * same drain. postAfter jobs wait on a virtual clock that only advance moves, and cancel removes
 * one before it runs.
 */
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
    // An empty queue times out and returns false.
    EXPECT_FALSE(queue.waitForJob(std::chrono::milliseconds(10)));

    std::thread poster([&] { queue.post([&] { ran.push_back("from a thread"); }); });
    ASSERT_TRUE(queue.waitForJob(std::chrono::seconds(30)));
    poster.join();
    queue.post([&] {
        ran.push_back("second");
        queue.post([&] { ran.push_back("posted by a job"); });
    });
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(queue.pendingCount(), 2u);

    // The count of 3 includes the job posted by a running job, since drain continues until nothing
    // immediate is left.
    EXPECT_EQ(queue.drain(), 3u);
    EXPECT_EQ(ran, (std::vector<std::string>{"from a thread", "second", "posted by a job"}));
    EXPECT_EQ(queue.drain(), 0u);
}

TEST(ManualMainQueue, DelayedJobsRunWhenTheVirtualClockReachesThem) {
    using namespace std::chrono_literals;
    ManualMainQueue queue;
    std::vector<std::string> ran;
    auto note = [&](std::string what) {
        return [&ran, &queue, what] { ran.push_back(what + "@" + std::to_string(queue.now().count() / 1'000'000)); };
    };
    queue.postAfter(300ms, note("c"));
    queue.postAfter(100ms, [&] {
        note("a")();
        // Posted by a delayed job: an immediate one runs before the clock moves on,
        // a delayed one counts from the job's own time.
        queue.post(note("a-now"));
        queue.postAfter(100ms, note("a-later"));
    });
    auto cancelled = queue.postAfter(200ms, note("never"));
    queue.postAfter(300ms, note("d"));
    queue.postAfter(-5ms, note("zero"));
    cancelled->cancel();
    EXPECT_EQ(queue.scheduledCount(), 4u);
    // drain runs no delayed jobs, however small the delay.
    EXPECT_EQ(queue.drain(), 0u);  // draining runs nothing delayed

    // At 250 ms four jobs run. The −5 ms delay counts as 0, giving zero@0. a runs at 100, and
    // a-now follows before the clock moves. a-later runs at 100+100. c and d wait for 300, and the
    // cancelled job never runs.
    EXPECT_EQ(queue.advance(250ms), 4u);
    EXPECT_EQ(queue.now(), 250ms);
    EXPECT_EQ(ran, (std::vector<std::string>{"zero@0", "a@100", "a-now@100", "a-later@200"}));
    ran.clear();
    EXPECT_EQ(queue.advance(50ms), 2u);
    EXPECT_EQ(ran, (std::vector<std::string>{"c@300", "d@300"}));
    EXPECT_EQ(queue.scheduledCount(), 0u);
}

}  // namespace
}  // namespace vexo
