#pragma once

#include <functional>

namespace vexo {

/// Work that must run on the application's main thread is posted here. `post` may be called
/// from any thread; the jobs run later, one at a time and in posting order, on the main thread.
/// The application installs a queue bound to its event loop; the tool and tests use
/// ManualMainQueue, which runs its jobs when drained.
class MainQueue {
public:
    virtual ~MainQueue();
    virtual void post(std::function<void()> job) = 0;
};

}  // namespace vexo
