#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "VexoKesraApp/ViewModels/SerialWorkerThread.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;

/// Whether the thread `thread` of this process sleeps (its state in /proc is "S").
bool sleeps(pid_t thread) {
    std::ifstream in("/proc/self/task/" + std::to_string(thread) + "/stat");
    std::string line;
    std::getline(in, line);
    // The state follows the name, which stands in parentheses and may hold any character.
    const auto end = line.rfind(')');
    return end != std::string::npos && line.size() > end + 2 && line[end + 2] == 'S';
}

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
    // Released once the stop waits for the running job: this thread then sleeps in it.
    const pid_t stopper = ::gettid();
    std::thread releaser([&] {
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (!sleeps(stopper) && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
        release.set_value();
    });
    worker.reset();
    releaser.join();
    EXPECT_EQ(finished.load(), 1);
}

}  // namespace
}  // namespace vexo
