#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace vexo {

/// One background thread that runs the jobs handed to it, one at a time, in order. Destroying it
/// lets the running job finish, drops the waiting ones and joins the thread.
class SerialWorkerThread {
public:
    SerialWorkerThread();
    ~SerialWorkerThread();
    SerialWorkerThread(const SerialWorkerThread&) = delete;
    SerialWorkerThread& operator=(const SerialWorkerThread&) = delete;

    void run(std::function<void()> job);

private:
    void loop(const std::stop_token& stop);

    std::mutex lock_;
    std::condition_variable_any wake_;
    std::deque<std::function<void()>> jobs_;
    std::jthread thread_;
};

}  // namespace vexo
