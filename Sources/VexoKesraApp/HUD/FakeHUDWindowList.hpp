#pragma once

#include <optional>
#include <vector>

#include "VexoKesraApp/HUD/HUDWindowList.hpp"

namespace vexo {

/// The frontmost application and window list a test scripts.
class FakeHUDWindowList final : public HUDWindowList {
public:
    std::optional<Application> frontmostApplication() override { return frontmost; }
    std::optional<std::vector<Window>> onScreenWindows() override { return windows; }

    std::optional<Application> frontmost;
    std::optional<std::vector<Window>> windows = std::vector<Window>{};
};

}  // namespace vexo
