/*
 * Answers the queued outputs front first, one per run, and counts every run, even with the queue
 * empty.
 */
#include "Platform/NettopRunner/FakeNettopRunner.hpp"

namespace vexo::platform {

std::optional<std::string> FakeNettopRunner::runOneShot() {
    ++runs;
    if (outputs.empty()) return std::nullopt;
    auto output = std::move(outputs.front());
    outputs.pop_front();
    return output;
}

}  // namespace vexo::platform
