/*
 * Guards and sends process signals. `isProtected` screens the target first, and `perform` then
 * calls `kill` with the action's signal. Any refusal is turned into a `ProcessControlError`.
 */
#include "VexoKesraCore/Services/ProcessControlService.hpp"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <set>

namespace vexo {
namespace {

const std::set<std::string, std::less<>>& protectedNames() {
    // Built once on first use. The transparent `std::less<>` lets `contains` take the
    // `string_view` name without building a string.
    static const std::set<std::string, std::less<>> names{
        "kernel_task", "launchd",        "WindowServer", "loginwindow",
        "systemd",     "UserEventAgent", "coreaudiod",   "bluetoothd",
    };
    return names;
}

}  // namespace

bool ProcessControlService::isProtected(std::int32_t pid, std::string_view name, platform::ProcessTable& processes) {
    // Covers 0 (the caller's process group), 1 and every negative value, which `kill` reads as a
    // process group or as all processes.
    if (pid < 2) return true;
    if (pid == static_cast<std::int32_t>(::getpid())) return true;
    if (protectedNames().contains(name)) return true;
    const auto task = processes.taskInfo(pid);
    return task && task->isKernelThread;
}

void ProcessControlService::perform(ProcessControlAction action, std::int32_t pid, const std::string& processName,
                                    platform::ProcessTable& processes) {
    if (isProtected(pid, processName, processes)) throw ProcessControlError::protectedSystemProcess(processName);
    if (::kill(static_cast<pid_t>(pid), signalNumber(action)) != 0) {
        // `errno` is read right after the failed `kill`, before anything else can overwrite it.
        throw ProcessControlError::signalFailed(pid, errno);
    }
}

}  // namespace vexo
