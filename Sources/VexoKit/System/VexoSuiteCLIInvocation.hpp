#pragma once

#include <string>
#include <vector>

#include "VexoKit/System/VexoSuiteApp.hpp"

namespace vexo {

/// One run of a sibling's command-line tool: whose tool, and the argument vector it receives
/// unchanged (no shell, no quoting).
struct VexoSuiteCLIInvocation {
    VexoSuiteApp targetApp{};
    std::vector<std::string> arguments;

    bool operator==(const VexoSuiteCLIInvocation&) const = default;
};

}  // namespace vexo
