#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "Platform/ProcessTable/ProcessTable.hpp"
#include "VexoKesraCore/Services/ProcessControlAction.hpp"
#include "VexoKesraCore/Services/ProcessControlError.hpp"

namespace vexo {

/// Freezes, resumes, quits or force-kills a process the user picked, with the user's own rights,
/// and never touches the processes the system and the desktop cannot do without. Stateless; safe
/// on any thread.
class ProcessControlService {
public:
    ProcessControlService() = delete;

    /// True for identifiers below 2 (so no signal reaches a process group or every process), for
    /// this program's own identifier, for the protected names (exact, case-sensitive), and for
    /// kernel threads as `processes` reports them: a signal sent to one is accepted and does
    /// nothing, as with the kernel task of other systems.
    static bool isProtected(std::int32_t pid, std::string_view name, platform::ProcessTable& processes);

    /// Sends the action's signal to `pid`. Throws `ProcessControlError::protectedSystemProcess`
    /// (nothing sent) when `isProtected(pid, processName, processes)`, and `signalFailed` with the
    /// system error number when the system refuses. The name serves only the protection test.
    static void perform(ProcessControlAction action, std::int32_t pid, const std::string& processName,
                        platform::ProcessTable& processes);
};

}  // namespace vexo
