#pragma once

#include <string>
#include <vector>

#include "Platform/DetachedProcessLauncher/DetachedProcessLauncher.hpp"

namespace vexo::platform {

/// Records every launch and answers `startsSucceed` (true unless a test says otherwise).
class FakeDetachedProcessLauncher : public DetachedProcessLauncher {
public:
    struct Call {
        std::string path;
        std::vector<std::string> arguments;
        bool operator==(const Call&) const = default;
    };

    bool launch(const std::string& path, const std::vector<std::string>& arguments) override;

    bool startsSucceed = true;
    std::vector<Call> calls;
};

}  // namespace vexo::platform
