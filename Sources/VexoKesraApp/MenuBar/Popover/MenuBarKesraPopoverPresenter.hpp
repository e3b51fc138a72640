#pragma once

#include <optional>
#include <string>

#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/System/VexoHaltLiveStatus.hpp"
#include "VexoKit/System/VexoMemraLiveStatus.hpp"

namespace vexo {

/// Which of the popover's conditional cards show: the card after the hero gauges (the suite's
/// virtual-memory strip while VexoMemra is installed, else the hung-apps banner while VexoHalt
/// reports some) and the offload banner while VexoMemra reports an offload.
struct MenuBarKesraPopoverPresenter {
    enum class SecondCard { none, virtualMemoryStrip, hungAppsBanner };

    struct Model {
        SecondCard secondCard;
        /// "VexoHalt: N Hung" / "VexoHalt: N Donmuş", with the banner.
        std::string hungAppsText;
        std::string openVexoHaltTitle;
        std::optional<VexoMemraOffloadLiveProgress> offloadProgress;

        bool operator==(const Model&) const = default;
    };

    static Model present(bool isVexoMemraInstalled, const std::optional<VexoHaltLiveStatus>& haltStatus,
                         const std::optional<VexoMemraLiveStatus>& memraStatus, VexoLanguage language);
};

}  // namespace vexo
