#pragma once

#include <functional>
#include <string>

#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/System/VexoSuiteCommandResult.hpp"
#include "VexoKit/UI/Panels/VexoSuiteSiblings.hpp"

namespace vexo {

/// The two roads by which the suite panels send a command to a sibling.
struct VexoSuiteCommandRoads {
    /// How a command sent as a pending file ended.
    enum class FileOutcome {
        /// Written; the running target woken (and raised when asked), or its bundle started.
        sent,
        /// Neither running nor installed (nothing written), or its bundle vanished after the write.
        notInstalled,
        /// The commands folder, the encoding or the write failed.
        writeFailed,
        /// Written, but the installed bundle could not be started.
        startFailed,
    };

    /// Writes a fresh envelope (from `from` to `target`, no process, name or payload) into the
    /// target's one pending slot through the bus, then wakes the running target (raising it when
    /// `activates`) or starts the installed one, which takes the command when it starts. A file
    /// left behind by a failure after the write is the bus's: the next command replaces it and the
    /// target ignores it once it is too old.
    static FileOutcome sendFile(const VexoSuiteSiblings& siblings, VexoSuiteCommandKind kind, VexoSuiteApp from,
                                VexoSuiteApp target, bool activates);

    /// Runs a headless command through the siblings' `execute` and hands the result to `done` on
    /// the main thread, whichever thread the bus completes on. `done` should hold copies, not the
    /// panel: the command finishes after the panel is gone.
    static void execute(const VexoSuiteSiblings& siblings, VexoSuiteCommandKind kind, VexoSuiteApp from,
                        VexoSuiteApp target, std::function<void(const VexoSuiteCommandResult&)> done);

    /// Why a failed result failed, in one line: its summary, else the first line of its standard
    /// error, else "<Target> command failed (exit code N)".
    static std::string failureReason(const VexoSuiteCommandResult& result, VexoSuiteApp target, VexoLanguage language);

    /// "<Target> is not installed" / "<Target> kurulu değil".
    static std::string notInstalledText(VexoSuiteApp target, VexoLanguage language);
    /// What a file-road failure says, naming the commands folder for a failed write; empty for `sent`.
    static std::string fileFailureText(FileOutcome outcome, VexoSuiteApp target, const std::string& commandsDirectory,
                                       VexoLanguage language);
};

}  // namespace vexo
