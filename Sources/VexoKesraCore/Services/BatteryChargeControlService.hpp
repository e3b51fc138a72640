#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Platform/ElevationRunner/ElevationRunner.hpp"
#include "VexoKesraCore/Machine/MachineFacilities.hpp"
#include "VexoKesraCore/Models/BatterySnapshot.hpp"
#include "VexoKesraCore/Models/ChargeControlCapability.hpp"
#include "VexoKesraCore/Models/HardwareChargeLimitSettings.hpp"
#include "VexoKesraCore/Readers/SMCClient.hpp"
#include "VexoKesraCore/Services/ChargeControlAction.hpp"
#include "VexoKesraCore/Services/ChargeControlDecision.hpp"
#include "VexoKesraCore/Services/ChargeControlError.hpp"

namespace vexo {

/// Keeps the battery between the sailing floor and the charge limit by pausing and resuming
/// charging in the SMC: the policy (`evaluateDecision`), the direct write (root only) and the
/// write through the command-line tool with administrator rights. Stateless.
class BatteryChargeControlService {
public:
    BatteryChargeControlService() = delete;

    /// Hands out the SMC client of one write (the machine's shared client, or a fake in tests).
    using SMCFactory = std::function<std::shared_ptr<SMCClient>()>;
    /// A success text or the error, never both.
    using ElevationResult = std::variant<std::string, ChargeControlError>;

    /// The policy, tested in this order: no battery; limiter off or top-up active (resume when
    /// paused); heat protection (pause when not paused); upper limit (pause when not paused);
    /// sailing floor max(limit − delta, 45) (resume when paused); otherwise no change. Pure.
    static ChargeControlDecision evaluateDecision(const HardwareChargeLimitSettings& settings,
                                                  const BatterySnapshot& battery,
                                                  std::optional<double> batteryTempCelsius, bool currentlyPaused);

    /// Writes the action through the first charge register of `smc`; returns the capability
    /// used. Throws code 1 when the Mac has no charge register and code 2 when the write was
    /// refused (both in the "VexoKesra.ChargeControl" domain).
    static ChargeControlCapability applyDirect(ChargeControlAction action, std::optional<std::int64_t> limitPercent,
                                               SMCClient& smc);

    /// Tries `applyDirect` first; when it fails, runs the command-line tool (`helperPath`, else the
    /// one `FanControlService::locateCLIHelper` finds) with administrator rights (pkexec) as
    /// `--set-charge allow | pause | limit <n>`. Returns "Paused charging via " / "Resumed charging
    /// via " + the badge label after a direct write, the tool's trimmed standard output (or "OK")
    /// after an elevated one, or the error: code 3 without an executable tool, the tool's exit
    /// status with its trimmed standard error otherwise (126: the user dismissed the dialog),
    /// or the "POSIX" start error. Blocks until the tool has ended; never call it on the main
    /// thread. Never throws. The first form writes through the machine's SMC client and elevates
    /// with its elevation runner.
    static ElevationResult applyWithElevation(ChargeControlAction action, std::optional<std::int64_t> limitPercent,
                                              const std::optional<std::filesystem::path>& helperPath,
                                              const MachineFacilities& machine);
    static ElevationResult applyWithElevation(ChargeControlAction action, std::optional<std::int64_t> limitPercent,
                                              const std::optional<std::filesystem::path>& helperPath,
                                              const SMCFactory& makeSMC, platform::ElevationRunner& runner);

    /// The tool's arguments: "--set-charge" then "allow"; "pause" without a limit; or "limit" and
    /// the limit limited to 50…95.
    static std::vector<std::string> elevatedArguments(ChargeControlAction action,
                                                      std::optional<std::int64_t> limitPercent);
};

}  // namespace vexo
