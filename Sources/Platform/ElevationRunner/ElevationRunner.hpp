#pragma once

#include <string>
#include <vector>

namespace vexo::platform {

/// Runs one of our own tools with administrator rights, after the system has asked the user to
/// authenticate. The tool and its arguments travel as an argument vector: no shell ever sees them.
class ElevationRunner {
public:
    /// The exit status with which the elevation itself reports that the user dismissed the
    /// authentication dialog.
    static constexpr int exitStatusCancelled = 126;

    struct Outcome {
        /// 0 when the child started; otherwise the system error number of the failed start, and
        /// the other fields are unset.
        int startError = 0;
        /// The child's exit status; 128 + the signal number when a signal ended it.
        int exitStatus = 0;
        std::string standardOutput;
        std::string standardError;

        bool started() const { return startError == 0; }
        bool operator==(const Outcome&) const = default;
    };

    virtual ~ElevationRunner() = default;

    /// Starts `toolPath` (an absolute path) with `arguments` elevated and blocks until it has
    /// ended, including the time the user spends in the authentication dialog.
    virtual Outcome run(const std::string& toolPath, const std::vector<std::string>& arguments) = 0;
};

}  // namespace vexo::platform
