#pragma once

#include <chrono>
#include <optional>
#include <vector>

#include "VexoKesraApp/ViewModels/KesraStudioTab.hpp"
#include "VexoKesraCore/Models/DisplayRefreshSnapshot.hpp"
#include "VexoKesraCore/Models/KesraAppConfiguration.hpp"
#include "VexoKesraCore/Services/SystemKesraEngine.hpp"

namespace vexo {

/// What the polling loop reads and how long it waits, from what the user can see.
struct KesraAdaptiveSampling {
    /// The view model's state the choice depends on.
    struct Visibility {
        bool isStudioWindowVisible = true;
        bool isPopoverVisible = false;
        bool isLANPortalActive = false;
        bool isBenchmarkRunning = false;
        bool isFlightRecording = false;
        KesraStudioTab selectedTab = KesraStudioTab::overview;
    };

    /// The wait before the first turn, after the first full sample.
    static constexpr std::chrono::milliseconds firstTurnDelay{350};

    /// Foreground options while a window, the popover, the LAN portal, the benchmark or a flight
    /// recording is active; otherwise only what the menu bar and the HUD show. `displays` is the
    /// display list of a visible Studio window. `forceFullProcesses` asks for the shortest
    /// process refresh in the foreground.
    static SystemKesraEngine::SampleOptions options(const KesraAppConfiguration& config, const Visibility& visibility,
                                                    bool forceFullProcesses,
                                                    std::optional<std::vector<DisplayRefreshSnapshot>> displays);

    /// The configured interval limited to 0.5…10 s (10 when not a number), raised to 2 s (HUD on)
    /// or 3 s (HUD off) while no window, popover, benchmark or LAN portal is active.
    static std::chrono::nanoseconds interval(const KesraAppConfiguration& config, const Visibility& visibility);
};

}  // namespace vexo
