#pragma once

#include <chrono>
#include <functional>

#include "Platform/Support/SysRoot.hpp"
#include "VexoKesraCore/Machine/MachineFacilities.hpp"

namespace vexo {

/// The composition root of a Linux machine: the one place that names the Linux backends. Every
/// reader, the engine and the hardware services take the facilities it builds, never a backend.
class LinuxMachine {
public:
    LinuxMachine() = delete;

    /// The facilities of the machine whose `/proc`, `/sys`, `/etc` and `/dev` lie under `root`:
    /// one backend per facility, one SMC client (and with it one sensor scan) for all of them.
    /// The netlink Wi-Fi query, the handshake probe, the per-process network tool, the session
    /// manager's bus and the elevation helper reach beyond the root; tests replace those.
    /// `monotonic` is what the energy counters measure their intervals with (the steady clock
    /// when empty).
    using MonotonicClock = std::function<std::chrono::steady_clock::time_point()>;
    static MachineFacilities facilities(const platform::SysRoot& root = platform::SysRoot(),
                                        MonotonicClock monotonic = {});
};

}  // namespace vexo
