#pragma once

#include <spawn.h>

namespace vexo::platform {

/// What a spawned child starts with in signal terms: nothing blocked, and the signals a caller
/// may ignore or catch (SIGPIPE, SIGTERM, SIGINT, SIGHUP, SIGQUIT) back at their defaults.
struct ChildSignalDefaults {
    /// Sets the attributes' flags to those two settings plus `extraFlags`.
    static void apply(posix_spawnattr_t& attributes, short extraFlags = 0);
};

}  // namespace vexo::platform
