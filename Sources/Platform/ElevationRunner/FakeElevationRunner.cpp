/*
 * Answers elevation requests from a script: each run is recorded in calls, then the front of the
 * outcomes queue is removed and returned. An empty queue returns a default Outcome. The static
 * helpers build the outcomes that tests queue: a dismissed dialog, a failure with a status and
 * error text, a success with output, or a start error.
 */
#include "Platform/ElevationRunner/FakeElevationRunner.hpp"

#include <utility>

namespace vexo::platform {

ElevationRunner::Outcome FakeElevationRunner::run(const std::string& toolPath,
                                                  const std::vector<std::string>& arguments) {
    // The call is recorded before the queue is checked, so calls made on an empty queue are still
    // listed.
    calls.push_back({toolPath, arguments});
    if (outcomes.empty()) return Outcome{};
    Outcome outcome = std::move(outcomes.front());
    outcomes.pop_front();
    return outcome;
}

ElevationRunner::Outcome FakeElevationRunner::cancelled() {
    return failed(exitStatusCancelled, "Error executing command as another user: Request dismissed\n");
}

ElevationRunner::Outcome FakeElevationRunner::failed(int status, std::string standardError) {
    Outcome outcome;
    outcome.exitStatus = status;
    outcome.standardError = std::move(standardError);
    return outcome;
}

ElevationRunner::Outcome FakeElevationRunner::succeeded(std::string standardOutput) {
    Outcome outcome;
    outcome.standardOutput = std::move(standardOutput);
    return outcome;
}

ElevationRunner::Outcome FakeElevationRunner::notStarted(int errorNumber) {
    Outcome outcome;
    outcome.startError = errorNumber;
    return outcome;
}

}  // namespace vexo::platform
