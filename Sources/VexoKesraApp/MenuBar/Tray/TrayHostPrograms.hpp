#pragma once

#include <optional>
#include <string>

namespace vexo {

/// What the application knows of the programs that run system trays, by the name of the process
/// behind a StatusNotifierItem host's watcher or an XEmbed tray's selection window.
struct TrayHostPrograms {
    /// Whether the tray run by `program` puts each new item to the left of the ones before it.
    /// XEmbed trays: trayer and polybar do, and so does Xfce's panel (it sorts icons by their
    /// windows' names, alike for every icon, the newest first among equals). StatusNotifierItem
    /// hosts: swaybar does, GNOME Shell's AppIndicator extension ("gnome-shell") and Xfce's panel
    /// too (it keeps the items' ids in its "known-items" setting, each new id first, and shows
    /// the items in that list's order). Other hosts of StatusNotifierItems add them at the end as
    /// they register (waybar, lxqt-panel) or sort them; other XEmbed trays add icons at the end,
    /// or sort them by their windows' names (tint2 as installed keeps the order they docked in).
    /// The one rule for both kinds of tray: `StatusNotifierTray` registers items last first for a
    /// watcher whose program does, and `QtTrayHost` has a row's new XEmbed icons pictured (and so
    /// docked) last first for such a tray's program.
    static bool placesNewItemsFirst(const std::optional<std::string>& program);

    /// Whether `program` is Xfce's panel: its tray plugin runs in a process named
    /// "panel-<panel>-systray" (cut to the kernel's 15 characters from the tenth panel on), or in
    /// the panel's own.
    static bool isXfcePanel(const std::optional<std::string>& program);
};

}  // namespace vexo
