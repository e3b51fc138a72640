#pragma once

#include <array>

#include "VexoKit/Utilities/EnumTraits.hpp"

namespace vexo {

/// What the user asks of a process: freeze, resume, quit or force kill it.
enum class ProcessControlAction {
    suspend,
    resume,
    terminate,
    forceKill,
};

template <>
struct EnumTraits<ProcessControlAction> {
    static constexpr std::array cases{
        EnumCase<ProcessControlAction>{ProcessControlAction::suspend, "suspend"},
        EnumCase<ProcessControlAction>{ProcessControlAction::resume, "resume"},
        EnumCase<ProcessControlAction>{ProcessControlAction::terminate, "terminate"},
        EnumCase<ProcessControlAction>{ProcessControlAction::forceKill, "forceKill"},
    };
};

/// The signal the action sends: SIGSTOP, SIGCONT, SIGTERM or SIGKILL.
int signalNumber(ProcessControlAction action);

}  // namespace vexo
