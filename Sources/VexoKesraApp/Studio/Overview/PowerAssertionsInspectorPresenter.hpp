#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QColor>

#include "VexoKesraApp/Views/KesraSymbolButton.hpp"
#include "VexoKesraCore/Models/SystemKesraSnapshot.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"

namespace vexo {

/// The sleep-blocker inspector: a count of the power assertions that keep the machine awake and
/// one row for each of the first eight, with freeze or resume and quit on every process that may
/// be touched.
struct PowerAssertionsInspectorPresenter {
    static constexpr std::size_t rowLimit = 8;

    struct Row {
        std::string id;
        std::int32_t pid = 0;
        /// The blocker's texts as they are shown (the process name also names it in the buttons' toasts).
        std::string processName;
        std::string pidText;
        std::string assertionType;
        std::string assertionName;
        std::string symbolName;
        QColor symbolColor;
        /// How long it has been held; absent for no figure or 0.
        std::optional<std::string> held;
        bool frozen = false;
        bool isProtected = false;
        /// Absent for a protected process.
        std::optional<KesraSymbolButton::Model> freezeButton;
        std::optional<KesraSymbolButton::Model> quitButton;
        bool operator==(const Row&) const = default;
    };
    struct Model {
        std::string title;
        /// `warning` with assertions, `success` without: title, badge.
        QColor statusColor;
        std::string badge;
        std::string description;
        std::optional<std::string> emptyText;
        std::vector<Row> rows;
        bool operator==(const Model&) const = default;
    };

    struct Inputs {
        const std::vector<PowerAssertionEntry>& assertions;
        const std::set<std::int32_t>& suspendedPIDs;
        VexoLanguage language;
        std::function<bool(std::int32_t, const std::string&)> isProtected;
    };

    static Model present(const Inputs& inputs);
};

}  // namespace vexo
