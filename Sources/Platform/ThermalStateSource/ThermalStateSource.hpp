#pragma once

namespace vexo::platform {

/// The operating system's thermal pressure as a four-level state: 0 nominal, 1 fair, 2 serious,
/// 3 critical.
class ThermalStateSource {
public:
    virtual ~ThermalStateSource() = default;
    virtual int currentState() = 0;
};

}  // namespace vexo::platform
