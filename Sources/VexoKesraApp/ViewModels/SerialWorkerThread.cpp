/*
 * Runs queued jobs one at a time on a single jthread. run appends a job under the mutex and wakes
 * the loop, which takes jobs from the front in order.
 */
#include "VexoKesraApp/ViewModels/SerialWorkerThread.hpp"

#include <utility>

namespace vexo {

SerialWorkerThread::SerialWorkerThread() : thread_([this](const std::stop_token& stop) { loop(stop); }) {}

SerialWorkerThread::~SerialWorkerThread() {
    // The jthread member joins as it is destroyed after this body, so a running job finishes
    // first. The notify wakes a loop that is waiting.
    thread_.request_stop();
    wake_.notify_all();
}

void SerialWorkerThread::run(std::function<void()> job) {
    {
        std::lock_guard guard(lock_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_all();
}

void SerialWorkerThread::loop(const std::stop_token& stop) {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock guard(lock_);
            // Once stopped, the jobs still waiting are dropped (the wait itself reports them as ready).
            wake_.wait(guard, stop, [this] { return !jobs_.empty(); });
            if (stop.stop_requested() || jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Called outside the lock, so a job may itself call run.
        if (job) job();
    }
}

}  // namespace vexo
