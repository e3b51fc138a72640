#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/System/VexoSuiteCommandResult.hpp"

namespace vexo {

/// What the context menu of a process row holds: its items in order with their titles, symbols,
/// roles and enabled states, and the toasts of the siblings' hand-overs. Pure.
struct ProcessActionMenuPresenter {
    enum class Action {
        /// Freeze (SIGSTOP), or resume (SIGCONT) a process this application froze.
        toggleSuspend,
        quit,
        forceKill,
        haltTreeKill,
        haltInspect,
        memraFreeze,
        reveal,
        copyInfo,
    };

    struct Item {
        Action action;
        std::string title;
        std::string symbolName;
        bool isDestructive;
        bool isEnabled;

        bool operator==(const Item&) const = default;
    };

    /// One line of the menu: an item, or a separator (no value).
    using Row = std::optional<Item>;

    struct Input {
        std::string name;
        std::string executablePath;
        /// This application froze the process.
        bool isSuspended = false;
        /// The process commands refuse it.
        bool isProtected = false;
        bool isVexoHaltInstalled = false;
        bool isVexoMemraInstalled = false;
        VexoLanguage language = VexoLanguage::en;
    };

    static std::vector<Row> rows(const Input& input);

    /// A toast of the view model: its text and whether it reports an error.
    struct Toast {
        std::string text;
        bool isError;

        bool operator==(const Toast&) const = default;
    };

    /// The outcome of a VexoHalt tree kill of `processName`: the bus's summary, or a fixed text
    /// when it is empty; a failed run is an error toast either way.
    static Toast treeKillToast(const VexoSuiteCommandResult& result, const std::string& processName,
                               VexoLanguage language);
    /// The same for a VexoMemra freeze.
    static Toast memraFreezeToast(const VexoSuiteCommandResult& result, const std::string& processName,
                                  VexoLanguage language);
};

}  // namespace vexo
