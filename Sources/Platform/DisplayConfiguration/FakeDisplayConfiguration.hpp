#pragma once

#include "Platform/DisplayConfiguration/DisplayConfiguration.hpp"

namespace vexo::platform {

/// Scripted display list for tests; none makes the list unreadable.
class FakeDisplayConfiguration final : public DisplayConfiguration {
public:
    std::optional<std::vector<Display>> displays = std::vector<Display>{};

    std::optional<std::vector<Display>> onlineDisplays() const override { return displays; }
};

}  // namespace vexo::platform
