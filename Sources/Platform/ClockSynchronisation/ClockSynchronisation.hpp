#pragma once

namespace vexo::platform {

/// Whether the system keeps its wall clock synchronised with a time source: what lets a reader
/// take the wall clock's reading as right rather than as whatever a hardware clock said at boot.
class ClockSynchronisation {
public:
    virtual ~ClockSynchronisation() = default;
    /// True when the wall clock is synchronised now; false when it is not or this cannot be told.
    virtual bool isWallClockSynchronised() = 0;
};

}  // namespace vexo::platform
