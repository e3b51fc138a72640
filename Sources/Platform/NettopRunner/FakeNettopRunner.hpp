#pragma once

#include <deque>

#include "Platform/NettopRunner/NettopRunner.hpp"

namespace vexo::platform {

/// Scripted tool runs for tests: answers the queued outputs in order (an empty queue answers a
/// failed run) and counts the runs.
class FakeNettopRunner : public NettopRunner {
public:
    std::optional<std::string> runOneShot() override;

    std::deque<std::optional<std::string>> outputs;
    int runs = 0;
};

}  // namespace vexo::platform
