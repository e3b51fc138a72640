#pragma once

#include <cstdint>
#include <string>

#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/System/VexoSuiteApp.hpp"
#include "VexoKit/System/VexoSuiteCommandKind.hpp"
#include "VexoKit/System/VexoSuiteCommandTransport.hpp"

namespace vexo {

/// The outcome of executing a suite command, with one line for the user. The results the command
/// bus and the bridge build themselves are the named constructors below; their summaries are in
/// `language`, their standard-error texts in English.
struct VexoSuiteCommandResult {
    bool succeeded = false;
    /// The tool's exit status, or the bus's or bridge's own code.
    std::int32_t exitCode = 0;
    /// The tool's standard output, trimmed; empty when no tool ran.
    std::string stdout;
    /// The tool's standard error, trimmed, or a fixed diagnostic.
    std::string stderr;
    VexoSuiteCommandTransport transport;
    std::string summary;

    bool operator==(const VexoSuiteCommandResult&) const = default;

    /// A target process ID below 2 (exit 2).
    static VexoSuiteCommandResult invalidTargetPID(VexoLanguage language);
    /// A headless command handed to the running target as a file plus wake-up (exit 0).
    static VexoSuiteCommandResult silentDelivery(VexoSuiteCommandKind kind, VexoSuiteApp target, VexoLanguage language);
    /// The pending file for a running target could not be written (exit 1).
    static VexoSuiteCommandResult enqueueFailure(VexoSuiteApp target, VexoLanguage language);
    /// A headless command with neither a tool nor a running target (exit 127).
    static VexoSuiteCommandResult noRoute(VexoSuiteApp target, VexoLanguage language);
    /// A window command queued for the target, delivered by `transport` (exit 0).
    static VexoSuiteCommandResult dispatched(VexoSuiteCommandKind kind, VexoSuiteApp target,
                                             VexoSuiteCommandTransport transport, VexoLanguage language);
    /// A window command that could not be delivered (exit 1).
    static VexoSuiteCommandResult unavailable(VexoSuiteApp target, VexoLanguage language);
    /// No tool of `target` was found for a raw run (exit 127).
    static VexoSuiteCommandResult cliNotFound(VexoSuiteApp target, VexoLanguage language);
};

}  // namespace vexo
