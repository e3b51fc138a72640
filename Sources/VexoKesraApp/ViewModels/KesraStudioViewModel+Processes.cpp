// Process commands: freeze, resume, quit, force kill, reveal, copy and resume-all.

#include <signal.h>

#include <cerrno>
#include <map>
#include <set>

#include <exception>

#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraCore/Services/ProcessControlService.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/Text/ForeignText.hpp"

namespace vexo {

// Returns the pid's current start time when the process still runs and its start time either
// matches the entry's sampled one or the entry has none. Example: an entry sampled at start time
// 500 whose pid now reports 700 is refused, because the pid was reused. A pid with no start time
// at all is refused too.
std::optional<std::uint64_t> KesraStudioViewModel::verifiedStartTime(const TopProcessEntry& process) {
    const auto current = processStartTime_(process.pid);
    // An entry without a sampled start time (a caller that knows only the pid) names whatever
    // runs under the pid now.
    if (current && (process.startTime == 0 || *current == process.startTime)) return current;
    const std::string name = ForeignText::printable(process.name);
    showToast(vexoText(name + " (PID " + std::to_string(process.pid) +
                           ") has ended; its PID may now belong to another process",
                       name + " (PID " + std::to_string(process.pid) +
                           ") sonlandı; PID artık başka bir sürece ait olabilir",
                       language_),
              true);
    return std::nullopt;
}

void KesraStudioViewModel::forgetSuspended(std::int32_t pid) {
    // The start time is dropped unconditionally. The set is copied and reassigned only when it
    // holds the pid, so observers hear only of a real change.
    suspendedStartTimes_.erase(pid);
    if (!suspendedPIDs_.contains(pid)) return;
    auto pids = suspendedPIDs_;
    pids.erase(pid);
    assign(suspendedPIDs_, std::move(pids));
}

void KesraStudioViewModel::forgetSuspendedIfReplaced(std::int32_t pid) {
    if (!suspendedPIDs_.contains(pid)) return;
    const auto recorded = suspendedStartTimes_.find(pid);
    // The pid stays in the set only while its recorded start time still matches the process
    // running under it. With no recorded time, it is forgotten.
    if (recorded != suspendedStartTimes_.end() && processStartTime_(pid) == recorded->second) return;
    forgetSuspended(pid);
}

bool KesraStudioViewModel::performProcessAction(ProcessControlAction action, const TopProcessEntry& process) {
    // Only ProcessControlError is caught and turned into an error toast; any other exception
    // passes to the caller.
    try {
        ProcessControlService::perform(action, process.pid, process.name, *machine().processTable);
        return true;
    } catch (const ProcessControlError& error) {
        showToast(error.description(), true);
        return false;
    }
}

void KesraStudioViewModel::toggleSuspendProcess(const TopProcessEntry& process) {
    const bool frozen = suspendedPIDs_.contains(process.pid);
    TopProcessEntry target = process;
    // Resuming checks the process against the one that was frozen.
    if (frozen) target.startTime = suspendedStartTimes_[process.pid];
    const auto startTime = verifiedStartTime(target);
    if (!startTime) {
        // The process we froze is gone: its pid leaves the set, nothing is signalled.
        forgetSuspended(process.pid);
        return;
    }
    // The signal goes to the row as passed; target served only the start-time check.
    if (!performProcessAction(frozen ? ProcessControlAction::resume : ProcessControlAction::suspend, process)) return;
    const std::string name = ForeignText::printable(process.name);
    if (frozen) {
        forgetSuspended(process.pid);
        showToast(vexoText("Resumed " + name + " (SIGCONT)", name + " devam ettirildi (SIGCONT)", language_),
                  false);
    } else {
        // The start time is recorded before the set is reassigned, so anything reacting to the new
        // set finds it.
        auto pids = suspendedPIDs_;
        pids.insert(process.pid);
        suspendedStartTimes_[process.pid] = *startTime;
        assign(suspendedPIDs_, std::move(pids));
        showToast(vexoText("Paused " + name + " (SIGSTOP) — CPU/heat dropped",
                           name + " donduruldu (SIGSTOP) — CPU/ısı düşürüldü", language_),
                  false);
    }
    // Resampled at once with full process figures, so the list shows the new state.
    sampleNow();
}

void KesraStudioViewModel::quitProcess(const TopProcessEntry& process) {
    if (!verifiedStartTime(process)) {
        // Refused like a resume: a frozen pid that names another process now leaves the set.
        forgetSuspendedIfReplaced(process.pid);
        return;
    }
    if (!performProcessAction(ProcessControlAction::terminate, process)) return;
    // Once SIGTERM has been sent, the pid no longer counts as frozen.
    forgetSuspended(process.pid);
    const std::string name = ForeignText::printable(process.name);
    showToast(vexoText("Sent Quit (SIGTERM) to " + name, name + " kapatma sinyali gönderildi (SIGTERM)",
                       language_),
              false);
    sampleNow();
}

void KesraStudioViewModel::requestForceKill(const TopProcessEntry& process) {
    // Protection is checked when the kill is requested. The process then waits as pending until
    // confirmForceKill.
    if (ProcessControlService::isProtected(process.pid, process.name, *machine().processTable)) {
        const std::string name = ForeignText::printable(process.name);
        showToast(vexoText(name + " is a protected system process",
                           name + " korumalı bir sistem sürecidir", language_),
                  true);
        return;
    }
    setPendingForceKillProcess(process);
}

void KesraStudioViewModel::confirmForceKill() {
    if (!pendingForceKillProcess_) return;
    const TopProcessEntry process = *pendingForceKillProcess_;
    // The pending entry is cleared before any check, so the confirmation closes whether or not the
    // kill goes ahead.
    setPendingForceKillProcess(std::nullopt);
    if (!verifiedStartTime(process)) {
        forgetSuspendedIfReplaced(process.pid);
        return;
    }
    if (!performProcessAction(ProcessControlAction::forceKill, process)) return;
    forgetSuspended(process.pid);
    const std::string pid = std::to_string(process.pid);
    const std::string name = ForeignText::printable(process.name);
    showToast(vexoText("Force killed " + name + " (PID " + pid + ")",
                       name + " zorla sonlandırıldı (PID " + pid + ")", language_),
              false);
    sampleNow();
}

void KesraStudioViewModel::revealProcessInFinder(const TopProcessEntry& process) {
    // Nothing happens without an executable path or a reveal callback.
    if (process.executablePath.empty()) return;
    if (revealInFileManager_) revealInFileManager_({std::filesystem::path(process.executablePath)});
}

void KesraStudioViewModel::copyProcessInfo(const TopProcessEntry& process) {
    // The clipboard gets the raw name; only the toast uses the printable form.
    clipboard_->setPlainText(process.name + " (PID " + std::to_string(process.pid) + ") — " + process.executablePath);
    const std::string name = ForeignText::printable(process.name);
    showToast(vexoText("Copied PID & path for " + name, name + " PID ve yolu kopyalandı", language_),
              false);
}

void KesraStudioViewModel::resumeAllSuspendedProcesses(bool silent) {
    if (suspendedPIDs_.empty()) return;
    int resumed = 0;
    std::set<std::int32_t> stillFrozen;
    std::map<std::int32_t, std::uint64_t> stillFrozenStartTimes;
    for (const std::int32_t pid : suspendedPIDs_) {
        // Straight to the system (the protection rules held when the process was frozen), and only
        // while the pid still names the process that was frozen.
        const auto recorded = suspendedStartTimes_.find(pid);
        const auto current = processStartTime_(pid);
        // Pids 0 and 1, pids without a recorded start time and pids now held by another process
        // are skipped. They also drop out, because only the entries kept below are carried over.
        if (pid < 2 || recorded == suspendedStartTimes_.end() || current != recorded->second) continue;
        const int error = sendSignal_(pid, SIGCONT);
        // A result of 0 counts as resumed, and ESRCH (no such process) drops the pid. Example:
        // with {120, 340} frozen, 120 answering 0 and 340 answering EPERM, one process is resumed
        // and only 340 stays.
        if (error == 0) {
            ++resumed;
        } else if (error != ESRCH) {
            // Still frozen, and still ours to resume: kept for the next try.
            stillFrozen.insert(pid);
            stillFrozenStartTimes.emplace(pid, recorded->second);
        }
    }
    suspendedStartTimes_ = std::move(stillFrozenStartTimes);
    assign(suspendedPIDs_, std::move(stillFrozen));
    // A silent run, as at quit, and a run that resumed nothing show no toast and take no sample.
    if (silent || resumed == 0) return;
    const std::string count = std::to_string(resumed);
    showToast(vexoText("Resumed " + count + " frozen process(es)", count + " dondurulmuş süreç devam ettirildi", language_),
              false);
    sampleNow();
}

bool KesraStudioViewModel::isProtectedProcess(std::int32_t pid, const std::string& name) {
    return ProcessControlService::isProtected(pid, name, *machine().processTable);
}

void KesraStudioViewModel::suspendOrResumePID(std::int32_t pid, const std::string& name) {
    // The entry carries only the pid and the name, with the other fields empty or zero, as for a
    // caller that knows only the pid; see verifiedStartTime.
    toggleSuspendProcess(TopProcessEntry::make(pid, name, "", 0, 0, 0, 0, 0, 0));
}

void KesraStudioViewModel::terminatePID(std::int32_t pid, const std::string& name) {
    quitProcess(TopProcessEntry::make(pid, name, "", 0, 0, 0, 0, 0, 0));
}

}  // namespace vexo
