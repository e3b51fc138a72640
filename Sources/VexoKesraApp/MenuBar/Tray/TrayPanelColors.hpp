#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <QColor>

#include "VexoKesraApp/Views/TrayAppearance.hpp"

namespace vexo {

/// The colours an XEmbed tray asks its icons to draw in (the tray manager window's
/// `_NET_SYSTEM_TRAY_COLORS`): the panel's text colour tells how the panel reads. Only the
/// foreground is used; the error, warning and success colours that follow it are not.
struct TrayPanelColors {
    QColor foreground;

    /// From the property's CARDINALs: red, green and blue of the foreground from 0 to 65535,
    /// then those of the other colours. None when the foreground is incomplete or out of range.
    static std::optional<TrayPanelColors> fromCardinals(const std::vector<std::uint32_t>& values);

    /// A light foreground (relative luminance from one half) stands on a dark panel, a dark one
    /// on a light panel.
    TrayAppearance appearance() const;

    bool operator==(const TrayPanelColors&) const = default;
};

}  // namespace vexo
