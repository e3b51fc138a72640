#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/DistributedNotificationCenter/LinuxDistributedNotificationCenter.hpp"
#include "VexoKit/System/VexoSuiteCommandEnvelope.hpp"

namespace vexo {

/// The file-plus-signal road of suite commands: one pending envelope file per target in the
/// commands folder (only the newest command for a target survives) and a wake-up notification
/// named after the target. The folder is private to the user (0700), and a pending file is read
/// only when it is a regular file of the user's own, so another account or a planted link can
/// neither feed nor redirect commands.
class VexoSuiteCommandBus {
public:
    /// Commands in `<baseDirectory>/Commands`; without a base directory in the suite's folder
    /// `<Application Support>/Morvane/SuiteTelemetry/Commands`. Nothing is created here.
    explicit VexoSuiteCommandBus(std::optional<std::filesystem::path> baseDirectory = std::nullopt,
                                 platform::DistributedNotificationCenter& notifications =
                                     platform::LinuxDistributedNotificationCenter::session());

    /// The process-wide bus on the suite's folder and the session bus.
    static VexoSuiteCommandBus& shared();

    const std::filesystem::path& commandsDirectory() const { return commandsDirectory_; }
    /// `<commands>/<lower-cased name>-cmd.json`.
    std::filesystem::path pendingFile(VexoSuiteApp app) const;
    /// "com.morvane.suite.command." followed by the lower-cased name.
    static std::string notificationName(VexoSuiteApp app);

    /// The envelope as the suite writes it: compact JSON.
    static std::string encode(const VexoSuiteCommandEnvelope& envelope);
    /// Reads the suite's form; no value when it is not one.
    static std::optional<VexoSuiteCommandEnvelope> decode(std::string_view text);

    /// Replaces the target's pending file atomically. False when the folder, the encoding or the
    /// write failed; no partial file is left.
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

private:
    std::optional<VexoSuiteCommandEnvelope> accept(VexoSuiteApp app, std::string_view text, Date now,
                                                   double maxAgeSeconds) const;

    std::filesystem::path commandsDirectory_;
    platform::DistributedNotificationCenter& notifications_;
};

}  // namespace vexo
