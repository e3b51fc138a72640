#pragma once

#include <deque>
#include <string>
#include <vector>

#include "Platform/ElevationRunner/ElevationRunner.hpp"

namespace vexo::platform {

/// Scripted elevation for tests: records every call and answers the queued outcomes in order; an
/// empty queue answers a successful run with no output.
class FakeElevationRunner : public ElevationRunner {
public:
    struct Call {
        std::string toolPath;
        std::vector<std::string> arguments;
        bool operator==(const Call&) const = default;
    };

    Outcome run(const std::string& toolPath, const std::vector<std::string>& arguments) override;

    /// The user dismisses the dialog (exit status 126, with pkexec's message).
    static Outcome cancelled();
    /// The tool ran and failed with `status`, printing `standardError`.
    static Outcome failed(int status, std::string standardError);
    /// The tool ran and succeeded, printing `standardOutput`.
    static Outcome succeeded(std::string standardOutput);
    /// The child could not be started.
    static Outcome notStarted(int errorNumber);

    std::deque<Outcome> outcomes;
    std::vector<Call> calls;
};

}  // namespace vexo::platform
