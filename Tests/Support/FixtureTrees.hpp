#pragma once

// The fixture trees under Tests/Fixtures: the /sys, /proc and tool files of the machines the
// readers and their Linux backends are tested on.

#include <string>

#include "Platform/Support/SysRoot.hpp"

namespace vexo::test {

/// The path of the fixture tree (or file) `name` under Tests/Fixtures.
inline std::string fixturePath(const std::string& name) {
    return std::string(VEXO_FIXTURES_DIR) + "/" + name;
}

/// The fixture tree `name` as the root a Linux backend reads from.
inline platform::SysRoot fixtureRoot(const std::string& name) {
    return platform::SysRoot(fixturePath(name));
}

}  // namespace vexo::test
