/*
 * Fills posix_spawn attributes so the child starts with an empty signal mask and five signals at
 * their default handling. The one set serves both settings, which is why the mask is stored while
 * the set is still empty. `setflags` replaces any flags set earlier on the attributes.
 */
#include "Platform/Support/ChildSignalDefaults.hpp"

#include <signal.h>

#include <initializer_list>

namespace vexo::platform {

void ChildSignalDefaults::apply(posix_spawnattr_t& attributes, short extraFlags) {
    ::posix_spawnattr_setflags(&attributes, static_cast<short>(POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | extraFlags));
    sigset_t signals;
    ::sigemptyset(&signals);
    ::posix_spawnattr_setsigmask(&attributes, &signals);
    for (int signal : {SIGPIPE, SIGTERM, SIGINT, SIGHUP, SIGQUIT}) ::sigaddset(&signals, signal);
    ::posix_spawnattr_setsigdefault(&attributes, &signals);
}

}  // namespace vexo::platform
