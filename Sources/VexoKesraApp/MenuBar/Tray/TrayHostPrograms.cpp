/*
 * Decides from a tray program's process name whether it puts each new item first: a fixed list of
 * names must match exactly, and Xfce's panel is also recognised by its tray plugin's process name.
 */
#include "VexoKesraApp/MenuBar/Tray/TrayHostPrograms.hpp"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace vexo {

bool TrayHostPrograms::placesNewItemsFirst(const std::optional<std::string>& program) {
    if (!program) return false;
    static constexpr std::string_view kNewFirst[] = {"trayer", "swaybar", "polybar", "gnome-shell"};
    return std::find(std::begin(kNewFirst), std::end(kNewFirst), *program) != std::end(kNewFirst) ||
           isXfcePanel(program);
}

bool TrayHostPrograms::isXfcePanel(const std::optional<std::string>& program) {
    if (!program) return false;
    // A cut-off name such as "panel-12-systra" still matches, because only the "panel-" prefix and
    // "-systra" are looked for, not the full "-systray".
    return *program == "xfce4-panel" ||
           (program->starts_with("panel-") && program->find("-systra") != std::string::npos);
}

}  // namespace vexo
