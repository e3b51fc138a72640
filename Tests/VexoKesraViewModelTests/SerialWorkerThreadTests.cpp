#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "VexoKesraApp/ViewModels/SerialWorkerThread.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;

TEST(SerialWorkerThread, StoppingLetsTheRunningJobFinishAndDropsTheWaitingOnes) {
    std::promise<void> running;
    std::promise<void> release;
    std::atomic<int> finished{0};
    auto worker = std::make_unique<SerialWorkerThread>();
    worker->run([&, gate = release.get_future().share()] {
        running.set_value();
        gate.wait();
        ++finished;
    });
    for (int i = 0; i < 3; ++i) worker->run([&] { ++finished; });
    running.get_future().wait();
    std::thread releaser([&] {
        std::this_thread::sleep_for(100ms);
        release.set_value();
    });
    worker.reset();
    releaser.join();
    EXPECT_EQ(finished.load(), 1);
}

}  // namespace
}  // namespace vexo
