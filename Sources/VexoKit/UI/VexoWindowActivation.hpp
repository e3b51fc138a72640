#pragma once

#include <string_view>

#include "VexoKit/UI/VexoApplicationWindows.hpp"

namespace vexo {

/// The local notification that asks the application's window scene to open the Studio window
/// again (posted on the default notification center, no object).
inline constexpr std::string_view vexoReopenStudioWindow = "com.morvane.reopenStudioWindow";

/// The suite's shared rules for bringing the main window forward.
struct VexoWindowActivation {
    /// The Studio window: the first window of the list that can become main and is not a panel.
    static std::shared_ptr<VexoApplicationWindow> studioWindow(VexoApplicationWindows& windows);
    /// Restores the Studio window when minimised, then shows, raises and focuses it; nothing when
    /// there is none. Does not activate the application itself: callers do that first.
    static void bringStudioWindowToFront(VexoApplicationWindows& windows);
};

}  // namespace vexo
