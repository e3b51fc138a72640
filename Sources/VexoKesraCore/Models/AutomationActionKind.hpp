#pragma once

#include <string>
#include <variant>

#include "VexoKesraCore/Models/FanControlMode.hpp"
#include "VexoKesraCore/Models/HUDPreset.hpp"
#include "VexoKesraCore/Models/TextLengthLimit.hpp"
#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// What a fired automation rule does. Equality compares the case and its payload (shortcut
/// names as exact text).
struct AutomationActionKind {
    /// The longest shortcut name run (a longer one runs nothing), and so the longest stored.
    static constexpr TextLengthLimit shortcutNameLimit{100};

    struct SetFanMode {
        FanControlMode mode;
        bool operator==(const SetFanMode&) const = default;
    };
    /// Collapse the heavy charts and raise the refresh interval to at least 3 s.
    struct EnableEcoMode {
        bool operator==(const EnableEcoMode&) const = default;
    };
    struct ApplyHUDPreset {
        HUDPreset preset;
        bool operator==(const ApplyHUDPreset&) const = default;
    };
    /// Nothing beyond the logged and shown event.
    struct NotifyOnly {
        bool operator==(const NotifyOnly&) const = default;
    };
    /// Run the user's shortcut of this name.
    struct RunShortcut {
        std::string name;
        bool operator==(const RunShortcut&) const = default;
    };

    std::variant<SetFanMode, EnableEcoMode, ApplyHUDPreset, NotifyOnly, RunShortcut> value;

    static AutomationActionKind setFanMode(FanControlMode mode) { return {SetFanMode{mode}}; }
    static AutomationActionKind enableEcoMode() { return {EnableEcoMode{}}; }
    static AutomationActionKind applyHUDPreset(HUDPreset preset) { return {ApplyHUDPreset{preset}}; }
    static AutomationActionKind notifyOnly() { return {NotifyOnly{}}; }
    static AutomationActionKind runShortcut(std::string name) { return {RunShortcut{std::move(name)}}; }

    /// The action's label: "Fan → <mode>", "Eco Mode (Hide Charts + 3s)", "HUD → <preset>",
    /// "Notify & Log Alert", "Shortcut: <name>", or their Turkish forms.
    std::string title(bool isTurkish) const;

    bool operator==(const AutomationActionKind&) const = default;
};

/// Keyed form: {"<case>": {"_0": payload}} or {"<case>": {}}.
template <>
struct JSONCoder<AutomationActionKind> {
    static Json encode(const AutomationActionKind& value);
    static AutomationActionKind decode(const Json& json);
};

}  // namespace vexo
