#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/DetachedProcessLauncher/DetachedProcessLauncher.hpp"
#include "VexoKesraCore/Machine/MachineFacilities.hpp"
#include "VexoKesraCore/Models/AutomationExecutionEvent.hpp"
#include "VexoKesraCore/Models/AutomationSettings.hpp"
#include "VexoKesraCore/Models/SystemKesraSnapshot.hpp"
#include "VexoKit/Utilities/SteadyClock.hpp"

namespace vexo {

/// Decides which automation rules fire on each snapshot: a rule fires once its condition has held
/// without a break for its sustained time and its cooldown since the last firing has passed, both
/// measured on the steady clock between the samples, so a wall clock that is stepped neither
/// fires a rule early nor holds it back. It returns one event per firing and carries out no
/// action itself. Safe on any thread.
class AutomationRuleEngine {
public:
    /// The shortcut runner. Linux has none, so the run-a-shortcut action fails to start.
    static constexpr const char* shortcutsToolPath = "/usr/bin/shortcuts";
    /// The longest shortcut name, in user-perceived characters.
    static constexpr std::size_t longestShortcutName = AutomationActionKind::shortcutNameLimit.characters;

    AutomationRuleEngine() = default;
    AutomationRuleEngine(const AutomationRuleEngine&) = delete;
    AutomationRuleEngine& operator=(const AutomationRuleEngine&) = delete;

    /// The events of the rules that fire on `snapshot`, taken at `sampledAt` on the steady clock,
    /// in rule order; each carries the snapshot's timestamp. With automation switched off every
    /// sustained timer starts over and nothing fires; last firing times are kept.
    std::vector<AutomationExecutionEvent> evaluate(const SystemKesraSnapshot& snapshot, SteadyTime sampledAt,
                                                   const AutomationSettings& settings);

    /// Forgets every sustained timer and every last firing time.
    void reset();

    /// Starts the shortcut runner with "run" and the trimmed name as one argument, without
    /// waiting for it. False, and nothing started, for a blank name, one longer than 100
    /// characters or one holding a line feed or NUL; false too when the runner does not start.
    /// The first form starts it through the machine's launcher.
    static bool runAppleShortcut(const std::string& name, const MachineFacilities& machine);
    static bool runAppleShortcut(const std::string& name, platform::DetachedProcessLauncher& launcher);

private:
    std::mutex lock_;
    /// Steady time from which each rule's condition has held (or at which it last fired).
    std::map<UUID, SteadyTime> conditionStartedAt_;
    std::map<UUID, SteadyTime> lastTriggeredAt_;
};

}  // namespace vexo
