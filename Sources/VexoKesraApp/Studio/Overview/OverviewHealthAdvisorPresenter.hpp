#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <QColor>

#include "VexoKesraApp/Views/KesraFontDescriptor.hpp"
#include "VexoKesraApp/Views/KesraSymbolButton.hpp"
#include "VexoKesraCore/Models/SystemKesraSnapshot.hpp"
#include "VexoKesraCore/Models/TopProcessEntry.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/System/VexoHaltLiveStatus.hpp"
#include "VexoKit/System/VexoSuiteCommandResult.hpp"

namespace vexo {

/// The health advisor: the score ring and status, the first finding, and up to seven remedies
/// (Free RAM through VexoMemra, kill hung applications through VexoHalt, freeze or resume the
/// process the first finding blames, open each installed companion application).
struct OverviewHealthAdvisorPresenter {
    /// The companion applications in their order, with the label and symbol the advisor shows.
    struct Companion {
        std::string_view name;
        std::string_view symbolName;
    };
    static constexpr std::array<Companion, 4> companions{{{"VexoMemra", "memorychip.fill"},
                                                          {"VexoHalt", "xmark.octagon.fill"},
                                                          {"VexoWeft", "antenna.radiowaves.left.and.right"},
                                                          {"VexoSweep", "sparkles"}}};
    /// Swap in use from which Free RAM is offered at normal pressure.
    static constexpr std::int64_t freeRAMSwapBytes = 4'000'000'000;
    static constexpr double suiteCommandTimeoutSeconds = 45;

    struct Lead {
        double progress = 0;
        QColor color;
        std::string valueText;
        std::string heading;
        std::string status;
        /// The first finding's title and detail, when there is one.
        std::optional<std::string> insightTitle;
        std::optional<std::string> insightDetail;
        bool operator==(const Lead&) const = default;
    };

    struct Button {
        enum class Action { freeRAM, killHung, toggleCulprit, openCompanion };
        Action action = Action::freeRAM;
        /// How it looks: label, symbol, font, background and help text.
        KesraSymbolButton::Model look;
        /// The process a culprit button freezes or resumes, as the card found it.
        std::optional<TopProcessEntry> culprit{};
        /// The companion an open button launches.
        std::string companion{};
        bool operator==(const Button&) const = default;
    };

    struct Model {
        Lead lead;
        std::vector<Button> buttons;
        bool operator==(const Model&) const = default;
    };

    struct Inputs {
        const SystemKesraSnapshot& snapshot;
        VexoLanguage language;
        bool isVexoMemraInstalled;
        bool isVexoHaltInstalled;
        const std::optional<VexoHaltLiveStatus>& haltStatus;
        const std::set<std::int32_t>& suspendedPIDs;
        std::function<bool(std::int32_t, const std::string&)> isProtected;
        std::function<bool(std::string_view companion)> isCompanionInstalled;
    };

    static Model present(const Inputs& inputs, const QColor& scoreColor);
    /// The process the first finding blames: the first entry of the CPU list, then of the memory
    /// list, with its pid; none without a finding, a culprit or a match.
    static std::optional<TopProcessEntry> culprit(const SystemKesraSnapshot& snapshot);
    /// Free RAM is offered with VexoMemra installed under memory pressure or 4 GB of swap.
    static bool offersFreeRAM(const MemorySnapshot& memory, bool isVexoMemraInstalled);

    /// The toast that ends a suite command started here. A success shows the result's summary,
    /// or the fixed completion text when the summary is empty. A failure is an error toast with
    /// its reason: the summary, else the tool's error text, else a fixed failure text.
    struct Toast {
        std::string text;
        bool isError = false;
        bool operator==(const Toast&) const = default;
    };
    static Toast completionToast(Button::Action action, const VexoSuiteCommandResult& result, VexoLanguage language);
};

}  // namespace vexo
