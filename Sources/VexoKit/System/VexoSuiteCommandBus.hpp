#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/DistributedNotificationCenter/LinuxDistributedNotificationCenter.hpp"
#include "Platform/Workspace/LinuxWorkspace.hpp"
#include "VexoKit/System/MainQueue.hpp"
#include "VexoKit/System/VexoSuiteCommandEnvelope.hpp"
#include "VexoKit/System/VexoSuiteCommandResult.hpp"

namespace vexo {

/// The file-plus-signal road of suite commands: one pending envelope file per target in the
/// commands folder (only the newest command for a target survives) and a wake-up notification
/// named after the target. The folder is private to the user (0700), and a pending file is read
/// only when it is a regular file of the user's own, so another account or a planted link can
/// neither feed nor redirect commands.
///
/// Dispatch: `send` and `execute` deliver a command through the target's command-line tool
/// (headless kinds), else as a pending file plus wake-up to the running target, else (window
/// kinds, when allowed) as a pending file with the target launched. `startListening` is the
/// receiving side.
class VexoSuiteCommandBus {
public:
    using Observation = platform::DistributedNotificationCenter::Observation;
    using Completion = std::function<void(const VexoSuiteCommandResult&)>;
    using Handler = std::function<void(const VexoSuiteCommandEnvelope&)>;

    /// How old (or how far ahead) a pending command may be when it is taken.
    static constexpr double pendingCommandMaxAgeSeconds = 25;
    /// A pending file larger than this is no command: it is refused unread.
    static constexpr std::size_t maxCommandFileBytes = std::size_t{1} << 20;
    /// When a new listener first looks for a command written before it existed.
    static constexpr std::chrono::milliseconds listenerFirstConsumeDelay{350};

    /// Commands in `<baseDirectory>/Commands`; without a base directory in the suite's folder
    /// `<Application Support>/Morvane/SuiteTelemetry/Commands`. Nothing is created here. Running
    /// and launching targets goes through `workspace`; received commands, data-changed handlers,
    /// execution results and the window path run on `mainQueue` (none: at once, on the thread
    /// at hand).
    explicit VexoSuiteCommandBus(std::optional<std::filesystem::path> baseDirectory = std::nullopt,
                                 platform::DistributedNotificationCenter& notifications =
                                     platform::LinuxDistributedNotificationCenter::session(),
                                 platform::Workspace& workspace = platform::LinuxWorkspace::shared(),
                                 std::shared_ptr<MainQueue> mainQueue = nullptr);
    VexoSuiteCommandBus(const VexoSuiteCommandBus&) = delete;
    VexoSuiteCommandBus& operator=(const VexoSuiteCommandBus&) = delete;

    /// The process-wide bus on the suite's folder, the session bus and this user's processes. It
    /// has no main queue until the application installs one with `setMainQueue`.
    static VexoSuiteCommandBus& shared();

    /// Installs the queue of the main thread (none: at once, on the thread at hand). From then
    /// on received commands, data-changed handlers, execution results and the window path run
    /// there, also for listeners and observers started earlier. Any thread may call it.
    void setMainQueue(std::shared_ptr<MainQueue> mainQueue);

    const std::filesystem::path& commandsDirectory() const { return state_->commandsDirectory; }
    /// `<commands>/<lower-cased name>-cmd.json`.
    std::filesystem::path pendingFile(VexoSuiteApp app) const;
    /// "com.morvane.suite.command." followed by the lower-cased name.
    static std::string notificationName(VexoSuiteApp app);

    /// The envelope as the suite writes it: compact JSON, a name or payload that is not UTF-8
    /// written with U+FFFD.
    static std::string encode(const VexoSuiteCommandEnvelope& envelope);
    /// Reads the suite's form; no value when it is not one.
    static std::optional<VexoSuiteCommandEnvelope> decode(std::string_view text);

    /// Replaces the target's pending file atomically. False when the folder or the write failed;
    /// no partial file is left.
    bool enqueue(const VexoSuiteCommandEnvelope& envelope) const;
    /// Wakes `target` up: posts its notification, without object.
    void postWakeUp(VexoSuiteApp target) const;

    /// The pending command of `app` when it is addressed to `app` and at most `maxAgeSeconds`
    /// away from `now`; the file stays in place.
    std::optional<VexoSuiteCommandEnvelope> peekPendingCommand(VexoSuiteApp app, Date now, double maxAgeSeconds) const;
    /// As `peekPendingCommand`, but a readable pending file is taken away whatever it holds. It
    /// is first moved to a name of this call's own, so two consumers never act on one command.
    std::optional<VexoSuiteCommandEnvelope> consumePendingCommand(VexoSuiteApp app, Date now,
                                                                  double maxAgeSeconds) const;

    /// Hands the command on without waiting for its outcome: true when a tool run was started,
    /// the pending file written and the target woken, or the target's launch requested; false
    /// when it was dropped (a target PID below 2, a failed write, a headless kind for a target
    /// without tool that is not running, a window kind for a target that is not running when no
    /// launch is allowed or possible). Only an `openUI` kind brings its target to the front.
    bool send(VexoSuiteCommandKind kind, VexoSuiteApp from, VexoSuiteApp to, std::optional<std::int32_t> targetPID,
              std::optional<std::string> targetName, std::optional<std::string> payload, bool launchIfNeeded,
              bool bringToFront) const;

    /// Dispatches like `send` and reports the outcome to `completion`, through the main thread:
    /// the tool's result, or the bus's own result for the file routes. A tool runs on a thread
    /// of its own (looked for in `extraCLISearchDirectories` first, ended after
    /// `timeoutSeconds`); the running test, the window path and the completion run on the main
    /// thread.
    void execute(VexoSuiteCommandKind kind, VexoSuiteApp from, VexoSuiteApp to, std::optional<std::int32_t> targetPID,
                 std::optional<std::string> targetName, std::optional<std::string> payload, bool launchIfNeeded,
                 bool bringToFront, std::vector<std::string> extraCLISearchDirectories, double timeoutSeconds,
                 Completion completion) const;

    /// Takes `app`'s pending command on every wake-up, and once 0.35 s after the start (a
    /// command written before the listener existed), and hands each fresh one to `handler` on
    /// the main thread, one at a time. Listening ends when the observation is cancelled or
    /// destroyed, or when the bus is gone; a first look still waiting then never happens.
    [[nodiscard]] Observation startListening(VexoSuiteApp app, Handler handler) const;

    /// Calls `handler` on the main thread whenever `app` announces changed data. Holds nothing
    /// of the bus.
    [[nodiscard]] Observation observeDataChanged(VexoSuiteApp app, std::function<void()> handler) const;

private:
    /// The installed main queue, replaceable while work is under way.
    class MainQueueSlot {
    public:
        explicit MainQueueSlot(std::shared_ptr<MainQueue> queue) : queue_(std::move(queue)) {}
        std::shared_ptr<MainQueue> get() const;
        void set(std::shared_ptr<MainQueue> queue);
        /// Runs `work` on the queue held now, else at once.
        void run(std::function<void()> work) const;

    private:
        mutable std::mutex lock_;
        std::shared_ptr<MainQueue> queue_;
    };

    struct State {
        std::filesystem::path commandsDirectory;
        platform::DistributedNotificationCenter& notifications;
        platform::Workspace& workspace;
        std::shared_ptr<MainQueueSlot> mainQueue;

        std::filesystem::path pendingFile(VexoSuiteApp app) const;
        bool enqueue(const VexoSuiteCommandEnvelope& envelope) const;
        void postWakeUp(VexoSuiteApp target) const;
        std::optional<VexoSuiteCommandEnvelope> consume(VexoSuiteApp app, Date now, double maxAgeSeconds) const;
        void onMainThread(std::function<void()> work) const;
        /// The file routes of a headless command whose tool did not run.
        VexoSuiteCommandResult deliverHeadless(const VexoSuiteCommandEnvelope& envelope) const;
        /// The file-and-launch routes of a window command.
        VexoSuiteCommandResult deliverWindow(const VexoSuiteCommandEnvelope& envelope, bool launchIfNeeded,
                                             bool activate) const;
    };

    std::shared_ptr<const State> state_;
};

}  // namespace vexo
