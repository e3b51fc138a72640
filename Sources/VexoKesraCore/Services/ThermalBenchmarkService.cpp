#include "VexoKesraCore/Services/ThermalBenchmarkService.hpp"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <system_error>
#include <vector>

namespace vexo {
namespace {

using Clock = std::chrono::steady_clock;

/// Joins `thread`, or lets it go when it is the calling thread (a completion action that ends
/// the run's owner, or starts the next run).
void finish(std::thread& thread) {
    if (!thread.joinable()) return;
    if (thread.get_id() == std::this_thread::get_id()) {
        thread.detach();
    } else {
        thread.join();
    }
}

}  // namespace

ThermalBenchmarkService::ThermalBenchmarkService() : shared_(std::make_shared<Shared>()) {}

ThermalBenchmarkService::~ThermalBenchmarkService() {
    shared_->stopFlag.store(true);
    std::thread group;
    {
        std::lock_guard guard(shared_->lock);
        shared_->released = true;
        group = std::move(workerGroup_);
    }
    finish(group);
}

bool ThermalBenchmarkService::isRunning() const {
    std::lock_guard guard(shared_->lock);
    return shared_->running;
}

std::int64_t ThermalBenchmarkService::workerCount(std::int64_t threadCount, std::int64_t processors) {
    return std::max<std::int64_t>(std::min(threadCount, processors), 1);
}

double ThermalBenchmarkService::runSeconds(double durationSeconds) {
    if (std::isnan(durationSeconds)) return shortestRunSeconds;
    return std::clamp(durationSeconds, shortestRunSeconds, longestRunSeconds);
}

std::int64_t ThermalBenchmarkService::onlineProcessorCount() {
    return std::max<long>(::sysconf(_SC_NPROCESSORS_ONLN), 1);
}

void ThermalBenchmarkService::start(std::int64_t threadCount, double durationSeconds,
                                    std::function<void()> onFinished) {
    std::thread previous;
    bool started = true;
    {
        std::lock_guard guard(shared_->lock);
        if (shared_->running || shared_->released) return;
        shared_->stopFlag.store(false);
        shared_->running = true;

        const std::int64_t workers = workerCount(threadCount, onlineProcessorCount());
        const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                 std::chrono::duration<double>(runSeconds(durationSeconds)));
        previous = std::move(workerGroup_);
        try {
            workerGroup_ = std::thread(runWorkers, shared_, workers, deadline, onFinished);
        } catch (const std::system_error&) {
            // No thread for the run: it ends before it began.
            shared_->running = false;
            started = false;
        }
    }
    // The last run's thread has completed its run already; only its completion action may still
    // be running.
    finish(previous);
    if (!started && onFinished) onFinished();
}

void ThermalBenchmarkService::runWorkers(const std::shared_ptr<Shared>& shared, std::int64_t workers,
                                         Clock::time_point deadline, const std::function<void()>& onFinished) {
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(workers));
    const std::atomic<bool>& stopFlag = shared->stopFlag;
    for (std::int64_t i = 0; i < workers; ++i) {
        try {
            threads.emplace_back([&stopFlag, deadline] {
                ::pthread_setname_np(::pthread_self(), workerThreadName);
                // The load is this loop: one clock read and one flag read per pass.
                while (!stopFlag.load(std::memory_order_relaxed) && Clock::now() < deadline) {
                }
            });
        } catch (const std::system_error&) {
            break;  // The system has no thread to spare: run with the workers we have.
        }
    }
    for (std::thread& thread : threads) thread.join();
    {
        std::lock_guard guard(shared->lock);
        shared->running = false;
        shared->stopFlag.store(false);
    }
    if (onFinished) onFinished();
}

void ThermalBenchmarkService::stop() {
    shared_->stopFlag.store(true);
}

}  // namespace vexo
