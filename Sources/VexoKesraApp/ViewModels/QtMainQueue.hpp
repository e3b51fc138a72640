#pragma once

#include <QObject>

#include "VexoKit/System/MainQueue.hpp"

namespace vexo {

/// The main queue of a Qt program: jobs run as queued calls on the thread of the
/// QCoreApplication's event loop, delayed jobs on a single-shot timer started there.
/// Make it on the main thread after the application object.
class QtMainQueue final : public MainQueue {
public:
    QtMainQueue();
    ~QtMainQueue() override;
    QtMainQueue(const QtMainQueue&) = delete;
    QtMainQueue& operator=(const QtMainQueue&) = delete;

    void post(std::function<void()> job) override;
    std::shared_ptr<WorkItem> postAfter(std::chrono::nanoseconds delay, std::function<void()> job) override;

private:
    /// Receiver of the queued calls and parent of the timers; dropped with the queue, which
    /// drops the jobs still waiting.
    QObject* context_;
};

}  // namespace vexo
