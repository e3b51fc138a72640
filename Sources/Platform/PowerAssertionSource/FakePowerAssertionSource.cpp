#include "Platform/PowerAssertionSource/FakePowerAssertionSource.hpp"

namespace vexo::platform {

std::optional<std::vector<PowerAssertionSource::ProcessAssertions>>
FakePowerAssertionSource::copyAssertionsByProcess() {
    ++calls;
    return next;
}

}  // namespace vexo::platform
