#pragma once

#include "Platform/PowerAssertionSource/PowerAssertionSource.hpp"

namespace vexo::platform {

/// Scripted assertions for tests: answers `next` (no value = the read failed) and counts the calls.
class FakePowerAssertionSource : public PowerAssertionSource {
public:
    std::optional<std::vector<ProcessAssertions>> copyAssertionsByProcess() override;

    std::optional<std::vector<ProcessAssertions>> next = std::vector<ProcessAssertions>{};
    int calls = 0;
};

}  // namespace vexo::platform
