#pragma once

#include "VexoKesraApp/MenuBar/TrayPanelColorsSource.hpp"

namespace vexo {

/// Tray colours a test scripts; counts how often they were asked for.
class FakeTrayPanelColorsSource final : public TrayPanelColorsSource {
public:
    std::optional<TrayPanelColors> colors() override {
        ++reads;
        return scripted;
    }

    std::optional<TrayPanelColors> scripted;
    int reads = 0;
};

}  // namespace vexo
