#pragma once

#include "VexoKesraCore/Machine/MachineFacilities.hpp"
#include "VexoKesraCore/Models/HardwareProfile.hpp"
#include "VexoKesraCore/Services/SystemKesraEngine.hpp"

namespace vexo {

/// Wires the engine's sources to the readers of one machine: the one place a new reader is
/// added.
class SystemReaders {
public:
    SystemReaders() = delete;

    /// The readers over `machine`'s facilities, created in the engine's fixed order; each
    /// callable owns its reader. Readers that throttle themselves measure with `clock`.
    static SystemKesraEngine::Readers make(const MachineFacilities& machine, const HardwareProfile& profile,
                                           const SystemKesraEngine::Clock& clock);
};

}  // namespace vexo
