/*
 * Maps each process action to the POSIX signal that carries it out: stop, continue, terminate or
 * kill.
 */
#include "VexoKesraCore/Services/ProcessControlAction.hpp"

#include <csignal>

namespace vexo {

int signalNumber(ProcessControlAction action) {
    switch (action) {
        case ProcessControlAction::suspend:
            return SIGSTOP;
        case ProcessControlAction::resume:
            return SIGCONT;
        case ProcessControlAction::terminate:
            return SIGTERM;
        case ProcessControlAction::forceKill:
            return SIGKILL;
    }
    // Reached only by a value outside the four enumerators, which then gets SIGTERM.
    return SIGTERM;
}

}  // namespace vexo
