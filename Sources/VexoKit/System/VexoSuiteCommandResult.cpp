/*
 * Builds the fixed results that the command bus and bridge report for outcomes they decide
 * themselves. Each named constructor goes through one of two local helpers. failure sets succeeded
 * to false with the given exit code and an English diagnostic in stderr. success sets it to true
 * with exit 0 and an empty stderr. Both leave stdout empty and take the summary from vexoText,
 * which picks the English or the Turkish sentence by language, with app and kind names inserted as
 * their raw values.
 */
#include "VexoKit/System/VexoSuiteCommandResult.hpp"

#include "VexoKit/Localization/VexoText.hpp"

namespace vexo {
namespace {

// The raw value is copied into a std::string so it can be joined with + into the message texts.
std::string name(VexoSuiteApp app) {
    return std::string(rawValue(app));
}

std::string name(VexoSuiteCommandKind kind) {
    return std::string(rawValue(kind));
}

// The positional braces follow the member order succeeded, exitCode, stdout, stderr, transport,
// summary; the empty braces leave stdout empty.
VexoSuiteCommandResult failure(std::int32_t exitCode, std::string stderr, VexoSuiteCommandTransport transport,
                               std::string summary) {
    return {false, exitCode, {}, std::move(stderr), std::move(transport), std::move(summary)};
}

VexoSuiteCommandResult success(VexoSuiteCommandTransport transport, std::string summary) {
    return {true, 0, {}, {}, std::move(transport), std::move(summary)};
}

}  // namespace

VexoSuiteCommandResult VexoSuiteCommandResult::invalidTargetPID(VexoLanguage language) {
    // Exit 2 sets this apart from the delivery failures, which use 1 or 127; no transport was
    // tried, so it reports unavailable.
    return failure(2, "Invalid target PID.", VexoSuiteCommandTransport::unavailable(),
                   vexoText("Invalid target process ID.", "Geçersiz hedef süreç kimliği.", language));
}

VexoSuiteCommandResult VexoSuiteCommandResult::silentDelivery(VexoSuiteCommandKind kind, VexoSuiteApp target,
                                                              VexoLanguage language) {
    // The English summary names both the kind and the target, while the Turkish one names only the
    // target.
    return success(VexoSuiteCommandTransport::liveDaemonSilentIPC(),
                   vexoText("Sent " + name(kind) + " silently to running " + name(target) + ".",
                            name(target) + " arka plan işlemine sessizce iletildi.", language));
}

VexoSuiteCommandResult VexoSuiteCommandResult::enqueueFailure(VexoSuiteApp target, VexoLanguage language) {
    // This failure still reports the live-daemon transport, since that route was chosen and only
    // the pending file could not be written.
    return failure(1, "Failed to enqueue silent IPC command.", VexoSuiteCommandTransport::liveDaemonSilentIPC(),
                   vexoText("Failed to send command to " + name(target) + ".",
                            name(target) + " uygulamasına komut gönderilemedi.", language));
}

VexoSuiteCommandResult VexoSuiteCommandResult::noRoute(VexoSuiteApp target, VexoLanguage language) {
    // Exit 127 is the shell's status for a command that was not found; cliNotFound uses it as
    // well, while unavailable, for window commands, uses 1.
    return failure(127, name(target) + " CLI is unavailable and " + name(target) + " is not running.",
                   VexoSuiteCommandTransport::unavailable(),
                   vexoText(name(target) + " CLI not found and app is not running in background.",
                            name(target) + " CLI bulunamadı ve arka planda çalışmıyor.", language));
}

VexoSuiteCommandResult VexoSuiteCommandResult::dispatched(VexoSuiteCommandKind kind, VexoSuiteApp target,
                                                          VexoSuiteCommandTransport transport, VexoLanguage language) {
    return success(std::move(transport), vexoText("Dispatched " + name(kind) + " to " + name(target) + ".",
                                                  name(target) + " uygulamasına iletildi.", language));
}

VexoSuiteCommandResult VexoSuiteCommandResult::unavailable(VexoSuiteApp target, VexoLanguage language) {
    return failure(1, name(target) + " is not installed or unavailable.", VexoSuiteCommandTransport::unavailable(),
                   vexoText(name(target) + " is not installed.", name(target) + " kurulu değil.", language));
}

VexoSuiteCommandResult VexoSuiteCommandResult::cliNotFound(VexoSuiteApp target, VexoLanguage language) {
    return failure(
        127, name(target) + " CLI binary not found.", VexoSuiteCommandTransport::unavailable(),
        vexoText(name(target) + " CLI is not installed.", name(target) + " CLI aracı kurulu değil.", language));
}

}  // namespace vexo
