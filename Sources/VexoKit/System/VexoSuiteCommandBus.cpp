#include "VexoKit/System/VexoSuiteCommandBus.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <system_error>
#include <thread>

#include "VexoKit/System/VexoSuiteCLIBridge.hpp"
#include "VexoKit/System/VexoSuiteFreshness.hpp"
#include "VexoKit/Utilities/AppDirectories.hpp"
#include "VexoKit/Utilities/AtomicFileWriter.hpp"
#include "VexoKit/Utilities/FileContents.hpp"
#include "VexoKit/Utilities/JSONText.hpp"

namespace vexo {

namespace {

/// Serialises one listener's deliveries and ends them for good once it is cancelled. Recursive, so
/// a handler may cancel its own listener.
struct ListenerState {
    std::recursive_mutex mutex;
    bool cancelled = false;
    /// The thread inside the handler, if any.
    std::thread::id delivering;
    VexoSuiteCommandBus::Handler handler;

    void deliver(const VexoSuiteCommandEnvelope& envelope) {
        delivering = std::this_thread::get_id();
        struct Done {
            ListenerState& state;
            ~Done() { state.delivering = {}; }
        } done{*this};
        handler(envelope);
    }
};

}  // namespace

VexoSuiteCommandBus::VexoSuiteCommandBus(std::optional<std::filesystem::path> baseDirectory,
                                         platform::DistributedNotificationCenter& notifications,
                                         platform::Workspace& workspace, std::shared_ptr<MainQueue> mainQueue)
    : state_(std::make_shared<const State>(
          State{(baseDirectory ? *baseDirectory : AppDirectories::suiteTelemetryDirectory()) / "Commands",
                notifications, workspace, std::make_shared<MainQueueSlot>(std::move(mainQueue))})) {}

VexoSuiteCommandBus& VexoSuiteCommandBus::shared() {
    static VexoSuiteCommandBus bus;
    return bus;
}

void VexoSuiteCommandBus::setMainQueue(std::shared_ptr<MainQueue> mainQueue) {
    state_->mainQueue->set(std::move(mainQueue));
}

std::shared_ptr<MainQueue> VexoSuiteCommandBus::MainQueueSlot::get() const {
    const std::lock_guard lock(lock_);
    return queue_;
}

void VexoSuiteCommandBus::MainQueueSlot::set(std::shared_ptr<MainQueue> queue) {
    const std::lock_guard lock(lock_);
    queue_ = std::move(queue);
}

void VexoSuiteCommandBus::MainQueueSlot::run(std::function<void()> work) const {
    // Posted outside the lock: a queue without a thread of its own may run the job at once.
    if (const auto queue = get()) {
        queue->post(std::move(work));
    } else {
        work();
    }
}

std::filesystem::path VexoSuiteCommandBus::pendingFile(VexoSuiteApp app) const {
    return state_->pendingFile(app);
}

std::filesystem::path VexoSuiteCommandBus::State::pendingFile(VexoSuiteApp app) const {
    return commandsDirectory / (lowercasedName(app) + "-cmd.json");
}

std::string VexoSuiteCommandBus::notificationName(VexoSuiteApp app) {
    return "com.morvane.suite.command." + lowercasedName(app);
}

std::string VexoSuiteCommandBus::encode(const VexoSuiteCommandEnvelope& envelope) {
    return JSONText::dump(toJSON(envelope));
}

std::optional<VexoSuiteCommandEnvelope> VexoSuiteCommandBus::decode(std::string_view text) {
    try {
        return fromJSON<VexoSuiteCommandEnvelope>(Json::parse(text));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool VexoSuiteCommandBus::enqueue(const VexoSuiteCommandEnvelope& envelope) const {
    return state_->enqueue(envelope);
}

bool VexoSuiteCommandBus::State::enqueue(const VexoSuiteCommandEnvelope& envelope) const {
    // Private to the user, with every folder made on the way, whatever the umask.
    if (AppDirectories::createPrivateDirectories(commandsDirectory)) return false;

    return !AtomicFileWriter::write(pendingFile(envelope.targetApp), encode(envelope), 0600);
}

void VexoSuiteCommandBus::postWakeUp(VexoSuiteApp target) const {
    state_->postWakeUp(target);
}

void VexoSuiteCommandBus::State::postWakeUp(VexoSuiteApp target) const {
    notifications.post(notificationName(target), {});
}

namespace {

std::optional<VexoSuiteCommandEnvelope> accept(VexoSuiteApp app, std::string_view text, Date now,
                                               double maxAgeSeconds) {
    auto envelope = VexoSuiteCommandBus::decode(text);
    if (!envelope || envelope->targetApp != app) return std::nullopt;
    if (!VexoSuiteFreshness::isWithinAge(envelope->timestamp, now, maxAgeSeconds)) return std::nullopt;
    return envelope;
}

}  // namespace

std::optional<VexoSuiteCommandEnvelope> VexoSuiteCommandBus::peekPendingCommand(VexoSuiteApp app, Date now,
                                                                                double maxAgeSeconds) const {
    std::string text;
    if (FileContents::readOwned(pendingFile(app), text, maxCommandFileBytes)) return std::nullopt;
    return accept(app, text, now, maxAgeSeconds);
}

std::optional<VexoSuiteCommandEnvelope> VexoSuiteCommandBus::consumePendingCommand(VexoSuiteApp app, Date now,
                                                                                   double maxAgeSeconds) const {
    return state_->consume(app, now, maxAgeSeconds);
}

std::optional<VexoSuiteCommandEnvelope> VexoSuiteCommandBus::State::consume(VexoSuiteApp app, Date now,
                                                                            double maxAgeSeconds) const {
    const auto pending = pendingFile(app);
    std::string text;
    // A file we may not read (missing, a link, another owner's) is left exactly where it is. One
    // of our own too large to be a command is taken below and removed unread, like any other
    // command that is no use.
    if (const auto error = FileContents::readOwned(pending, text, maxCommandFileBytes);
        error && error != std::errc::file_too_large) {
        return std::nullopt;
    }

    // Take the command: once moved to our own name no other consumer can act on it. Read what was
    // moved, since a sender may have replaced the file in between.
    const auto taken =
        commandsDirectory / ("." + pending.filename().string() + ".taken-" + UUID::random().uuidString());
    if (::rename(pending.c_str(), taken.c_str()) != 0) return std::nullopt;
    if (const auto error = FileContents::readOwned(taken, text, maxCommandFileBytes)) {
        if (error == std::errc::file_too_large) {
            ::unlink(taken.c_str());
            return std::nullopt;
        }
        // Put back what can't be read here, unless a newer command arrived meanwhile.
        ::renameat2(AT_FDCWD, taken.c_str(), AT_FDCWD, pending.c_str(), RENAME_NOREPLACE);
        return std::nullopt;
    }
    ::unlink(taken.c_str());
    return accept(app, text, now, maxAgeSeconds);
}

void VexoSuiteCommandBus::State::onMainThread(std::function<void()> work) const {
    mainQueue->run(std::move(work));
}

VexoSuiteCommandResult VexoSuiteCommandBus::State::deliverHeadless(const VexoSuiteCommandEnvelope& envelope) const {
    const auto language = VexoLanguage::current();
    // A headless command never launches its target.
    if (!isRunning(envelope.targetApp, workspace)) return VexoSuiteCommandResult::noRoute(envelope.targetApp, language);
    if (!enqueue(envelope)) return VexoSuiteCommandResult::enqueueFailure(envelope.targetApp, language);
    postWakeUp(envelope.targetApp);
    return VexoSuiteCommandResult::silentDelivery(envelope.kind, envelope.targetApp, language);
}

VexoSuiteCommandResult VexoSuiteCommandBus::State::deliverWindow(const VexoSuiteCommandEnvelope& envelope,
                                                                 bool launchIfNeeded, bool activate) const {
    const auto language = VexoLanguage::current();
    const auto target = envelope.targetApp;
    const auto unavailable = VexoSuiteCommandResult::unavailable(target, language);
    if (isRunning(target, workspace)) {
        if (!enqueue(envelope)) return unavailable;
        postWakeUp(target);
        if (activate) launch(target, workspace);
        return VexoSuiteCommandResult::dispatched(envelope.kind, target,
                                                  VexoSuiteCommandTransport::liveDaemonSilentIPC(), language);
    }
    // Not running: queue the command and launch the target, which takes it when it starts (no
    // wake-up). Activation follows `activate`, which on this desktop does not raise a window.
    if (!launchIfNeeded || !isInstalled(target) || !enqueue(envelope)) return unavailable;
    const auto bundle = installedURL(target);
    // A bundle that could not even be started is no delivery.
    if (!bundle || !workspace.openApplication(*bundle)) return unavailable;
    return VexoSuiteCommandResult::dispatched(envelope.kind, target, VexoSuiteCommandTransport::guiLaunch(), language);
}

namespace {

VexoSuiteCommandEnvelope makeEnvelope(VexoSuiteCommandKind kind, VexoSuiteApp from, VexoSuiteApp to,
                                      std::optional<std::int32_t> targetPID, std::optional<std::string> targetName,
                                      std::optional<std::string> payload) {
    return {UUID::random(),    std::chrono::system_clock::now(), from, to, kind, targetPID, std::move(targetName),
            std::move(payload)};
}

bool isValidTargetPID(std::optional<std::int32_t> targetPID) {
    return !targetPID || *targetPID >= 2;
}

/// Runs `work` on a thread of its own; where no thread can be started, on this one.
void inBackground(std::function<void()> work) {
    try {
        std::thread(work).detach();
    } catch (const std::system_error&) {
        work();
    }
}

}  // namespace

bool VexoSuiteCommandBus::send(VexoSuiteCommandKind kind, VexoSuiteApp from, VexoSuiteApp to,
                               std::optional<std::int32_t> targetPID, std::optional<std::string> targetName,
                               std::optional<std::string> payload, bool launchIfNeeded, bool bringToFront) const {
    if (!isValidTargetPID(targetPID)) return false;
    const auto envelope = makeEnvelope(kind, from, to, targetPID, std::move(targetName), std::move(payload));
    if (!isHeadlessFeature(kind)) {
        const bool activate = bringToFront && executionStyle(kind) == VexoSuiteCommandExecutionStyle::openUI;
        return state_->deliverWindow(envelope, launchIfNeeded, activate).succeeded;
    }
    if (const auto invocation = VexoSuiteCLIBridge::invocation(envelope);
        invocation && cliExecutableURL(invocation->targetApp)) {
        // Fire and forget: the run outlives this call and its result goes nowhere.
        inBackground(
            [envelope] { VexoSuiteCLIBridge::runCLI(envelope, {}, VexoSuiteCLIBridge::standardTimeoutSeconds); });
        return true;
    }
    return state_->deliverHeadless(envelope).succeeded;
}

void VexoSuiteCommandBus::execute(VexoSuiteCommandKind kind, VexoSuiteApp from, VexoSuiteApp to,
                                  std::optional<std::int32_t> targetPID, std::optional<std::string> targetName,
                                  std::optional<std::string> payload, bool launchIfNeeded, bool bringToFront,
                                  std::vector<std::string> extraCLISearchDirectories, double timeoutSeconds,
                                  Completion completion) const {
    auto state = state_;
    if (!isValidTargetPID(targetPID)) {
        const auto result = VexoSuiteCommandResult::invalidTargetPID(VexoLanguage::current());
        state->onMainThread([completion, result] { completion(result); });
        return;
    }
    auto envelope = makeEnvelope(kind, from, to, targetPID, std::move(targetName), std::move(payload));
    if (!isHeadlessFeature(kind)) {
        const bool activate = bringToFront && executionStyle(kind) == VexoSuiteCommandExecutionStyle::openUI;
        state->onMainThread([state, envelope, launchIfNeeded, activate, completion] {
            completion(state->deliverWindow(envelope, launchIfNeeded, activate));
        });
        return;
    }
    inBackground([state, envelope, extra = std::move(extraCLISearchDirectories), timeoutSeconds, completion] {
        // A tool that ran decides the outcome, whatever it was: no second route after it.
        if (auto result = VexoSuiteCLIBridge::runCLI(envelope, extra, timeoutSeconds)) {
            state->onMainThread([completion, result = std::move(*result)] { completion(result); });
            return;
        }
        state->onMainThread([state, envelope, completion] { completion(state->deliverHeadless(envelope)); });
    });
}

VexoSuiteCommandBus::Observation VexoSuiteCommandBus::startListening(VexoSuiteApp app, Handler handler) const {
    auto listener = std::make_shared<ListenerState>();
    listener->handler = std::move(handler);
    const std::weak_ptr<const State> weakState = state_;

    // Takes the pending command on the main thread, while the bus and the listener are there.
    auto deliver = [weakState, listener, app] {
        const auto state = weakState.lock();
        if (!state) return;
        state->onMainThread([weakState, listener, app] {
            const auto current = weakState.lock();
            if (!current) return;
            const std::lock_guard lock(listener->mutex);
            if (listener->cancelled) return;
            if (auto envelope = current->consume(app, std::chrono::system_clock::now(), pendingCommandMaxAgeSeconds)) {
                listener->deliver(*envelope);
            }
        });
    };

    auto wakeUps = std::make_shared<Observation>(state_->notifications.addObserver(
        notificationName(app), [deliver](const std::string&, const std::string&) { deliver(); }));
    // The first look, for a command written before this listener (such as the one that launched us).
    inBackground([deliver, listener] {
        std::this_thread::sleep_for(listenerFirstConsumeDelay);
        {
            const std::lock_guard lock(listener->mutex);
            if (listener->cancelled) return;
        }
        deliver();
    });

    return Observation([wakeUps, listener] {
        bool fromHandler = false;
        {
            // Waits for a delivery under way on another thread; none follows.
            const std::lock_guard lock(listener->mutex);
            listener->cancelled = true;
            fromHandler = listener->delivering == std::this_thread::get_id();
        }
        if (fromHandler) {
            // The wake-up observer's thread may be waiting for this listener's lock, which this
            // handler holds: end the observation once the handler has returned.
            inBackground([wakeUps] { wakeUps->cancel(); });
        } else {
            wakeUps->cancel();
        }
    });
}

VexoSuiteCommandBus::Observation VexoSuiteCommandBus::observeDataChanged(VexoSuiteApp app,
                                                                         std::function<void()> handler) const {
    return state_->notifications.addObserver(
        VexoSuiteCLIBridge::dataChangedNotificationName(app),
        [mainQueue = state_->mainQueue, handler = std::move(handler)](const std::string&, const std::string&) {
            mainQueue->run(handler);
        });
}

}  // namespace vexo
