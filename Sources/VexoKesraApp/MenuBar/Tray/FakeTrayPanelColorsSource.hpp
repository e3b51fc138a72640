#pragma once

#include "VexoKesraApp/MenuBar/Tray/TrayPanelColorsSource.hpp"

namespace vexo {

/// Tray colours and transparency a test scripts (a new tray: `onTrayStarted`); counts how often
/// the colours were asked for.
class FakeTrayPanelColorsSource final : public TrayPanelColorsSource {
public:
    std::optional<TrayPanelColors> colors() override {
        ++reads;
        return scripted;
    }
    bool offersTransparency() override { return transparency; }

    std::optional<TrayPanelColors> scripted;
    bool transparency = true;
    int reads = 0;
};

}  // namespace vexo
