#pragma once

#include <functional>
#include <optional>

#include "VexoKesraApp/MenuBar/Tray/TrayPanelColors.hpp"

namespace vexo {

/// Where the XEmbed tray says which colours its icons should use, and whether they may be
/// transparent, and where a new tray is heard of: `X11TrayPanelColorsSource` reads an XEmbed
/// tray's properties and announcements, `FakeTrayPanelColorsSource` is scripted by tests. Main
/// thread.
class TrayPanelColorsSource {
public:
    virtual ~TrayPanelColorsSource() = default;
    /// The tray's colours now; none when no tray says any.
    virtual std::optional<TrayPanelColors> colors() = 0;
    /// False when a tray is there whose icons have no alpha channel (its `_NET_SYSTEM_TRAY_VISUAL`
    /// is absent or not 32 bits deep): what an icon leaves transparent may then show black.
    virtual bool offersTransparency() = 0;

    /// Called when a tray takes the selection: one that starts where there was none, or another
    /// in the place of the one before (a panel restarted or replaced).
    std::function<void()> onTrayStarted;
};

}  // namespace vexo
