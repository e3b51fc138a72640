#pragma once

#include <chrono>
#include <functional>
#include <set>
#include <vector>

#include <QCoreApplication>
#include <QEventLoop>

#include "VexoKesraApp/Processes/KesraSuiteAccess.hpp"

namespace vexo::test {

/// The siblings a test declares installed, and the launches asked of them.
struct FakeSuiteAccess {
    std::set<VexoSuiteApp> installed;
    std::vector<VexoSuiteApp> launched;

    KesraSuiteAccess access(VexoSuiteCommandBus& bus) {
        return {[this](VexoSuiteApp app) { return installed.contains(app); },
                [this](VexoSuiteApp app) {
                    launched.push_back(app);
                    return installed.contains(app);
                },
                &bus};
    }
};

/// Runs the event loop until `done` holds or `timeout` has passed, at least one turn unless `done`
/// holds at once (so what was posted before runs however late the thread got here); the last
/// answer of `done`.
inline bool processEventsUntil(const std::function<bool()>& done,
                               std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    bool turned = false;
    while (!done()) {
        if (turned && std::chrono::steady_clock::now() > deadline) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        turned = true;
    }
    return true;
}

}  // namespace vexo::test
