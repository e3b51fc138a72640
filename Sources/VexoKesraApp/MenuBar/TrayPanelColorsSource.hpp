#pragma once

#include <optional>

#include "VexoKesraApp/MenuBar/TrayPanelColors.hpp"

namespace vexo {

/// Where the tray says which colours its icons should use: `X11TrayPanelColorsSource` reads an
/// XEmbed tray's property, `FakeTrayPanelColorsSource` is scripted by tests. Main thread.
class TrayPanelColorsSource {
public:
    virtual ~TrayPanelColorsSource() = default;
    /// The tray's colours now; none when no tray says any.
    virtual std::optional<TrayPanelColors> colors() = 0;
};

}  // namespace vexo
