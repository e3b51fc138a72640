/*
 * Helpers for sending commands to sibling apps of the suite and wording their failures. sendFile
 * builds a fresh envelope, queues it on the siblings' command bus, then wakes a running target or
 * opens its installed bundle. It reports the step that failed as a FileOutcome. execute forwards
 * to the siblings' execute callback and moves its completion onto the application's thread. The
 * text functions turn results and outcomes into English or Turkish through vexoText.
 */
#include "VexoKit/UI/Panels/VexoSuiteCommandRoads.hpp"

#include <chrono>

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/System/VexoSuiteCommandEnvelope.hpp"
#include "VexoKit/Utilities/UUID.hpp"

namespace vexo {

namespace {

// The app's raw value, copied into a std::string so it can be concatenated.
std::string name(VexoSuiteApp app) { return std::string(rawValue(app)); }

// Returns the first line with visible content, trimmed of spaces, tabs and carriage returns. "\n
// error: x\r\nmore" gives "error: x", and empty or all-blank text gives an empty string.
std::string firstLine(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        const auto first = line.find_first_not_of(" \t\r");
        if (first != std::string::npos) {
            const auto last = line.find_last_not_of(" \t\r");
            return line.substr(first, last - first + 1);
        }
        start = end + 1;
    }
    return {};
}

}  // namespace

VexoSuiteCommandRoads::FileOutcome VexoSuiteCommandRoads::sendFile(const VexoSuiteSiblings& siblings,
                                                                   VexoSuiteCommandKind kind, VexoSuiteApp from,
                                                                   VexoSuiteApp target, bool activates) {
    const VexoSuiteCommandEnvelope envelope{UUID::random(), std::chrono::system_clock::now(), from, target, kind,
                                            std::nullopt, std::nullopt, std::nullopt};
    // Running is checked first, so a running target still gets the command even when isInstalled
    // would say no.
    const bool running = siblings.isRunning(target);
    // When the target neither runs nor is installed, nothing is enqueued.
    if (!running && !siblings.isInstalled(target)) return FileOutcome::notInstalled;
    // A missing bus is reported the same way as a failed enqueue.
    if (!siblings.commandBus || !siblings.commandBus->enqueue(envelope)) return FileOutcome::writeFailed;
    if (running) {
        // The wake-up is posted after the enqueue, so the woken target finds the envelope already
        // waiting.
        siblings.commandBus->postWakeUp(target);
        if (activates) siblings.launch(target);
        return FileOutcome::sent;
    }
    // This desktop starts a bundle without a say in raising it, so `activates` has no part here.
    const auto bundle = siblings.installedURL(target);
    // The envelope is already queued here, yet a missing bundle still reports notInstalled.
    if (!bundle) return FileOutcome::notInstalled;
    // A missing workspace counts the same as an open that failed.
    if (!siblings.workspace || !siblings.workspace->openApplication(*bundle)) return FileOutcome::startFailed;
    return FileOutcome::sent;
}

void VexoSuiteCommandRoads::execute(const VexoSuiteSiblings& siblings, VexoSuiteCommandKind kind, VexoSuiteApp from,
                                    VexoSuiteApp target, std::function<void(const VexoSuiteCommandResult&)> done) {
    // Without an execute callback nothing runs and done is never called.
    if (!siblings.execute) return;
    siblings.execute(kind, from, target, [done = std::move(done)](const VexoSuiteCommandResult& result) {
        auto* application = QCoreApplication::instance();
        // When there is no application object, or the completion is already on its thread, done
        // runs at once. Otherwise the call is queued onto the application object with copies of
        // done and the result, so it runs on that object's thread.
        if (!application || QThread::currentThread() == application->thread()) {
            done(result);
            return;
        }
        QMetaObject::invokeMethod(application, [done, result] { done(result); }, Qt::QueuedConnection);
    });
}

std::string VexoSuiteCommandRoads::failureReason(const VexoSuiteCommandResult& result, VexoSuiteApp target,
                                                 VexoLanguage language) {
    // The reason is tried in order: the summary, then the first visible line of stderr, then a
    // generic message. Exit code 2 gives "… command failed (exit code 2)".
    if (!result.summary.empty()) return result.summary;
    if (auto line = firstLine(result.stderr); !line.empty()) return line;
    const std::string code = std::to_string(result.exitCode);
    return vexoText(name(target) + " command failed (exit code " + code + ")",
                    name(target) + " komutu başarısız oldu (çıkış kodu " + code + ")", language);
}

std::string VexoSuiteCommandRoads::notInstalledText(VexoSuiteApp target, VexoLanguage language) {
    return vexoText(name(target) + " is not installed", name(target) + " kurulu değil", language);
}

std::string VexoSuiteCommandRoads::fileFailureText(FileOutcome outcome, VexoSuiteApp target,
                                                   const std::string& commandsDirectory, VexoLanguage language) {
    switch (outcome) {
        case FileOutcome::sent:
            return {};
        case FileOutcome::notInstalled:
            return notInstalledText(target, language);
        case FileOutcome::writeFailed:
            return vexoText("Could not write the " + name(target) + " command to " + commandsDirectory,
                            name(target) + " komutu " + commandsDirectory + " klasörüne yazılamadı", language);
        case FileOutcome::startFailed:
            return vexoText(name(target) + " could not be started", name(target) + " başlatılamadı", language);
    }
    // Reached only for a value outside the listed enumerators, which yields empty text.
    return {};
}

}  // namespace vexo
