#pragma once

#include <filesystem>

namespace vexo {

/// The side of the icons in a running waybar's tray, as its settings say: the "icon-size" of its
/// "tray" module, 16 pixels when none is set or the settings can't be read. `process` is the
/// bar's folder under /proc: the settings file is the one its command line names ("-c",
/// "--config"), else the first of waybar's own places that exists, found with the bar's
/// environment ($XDG_CONFIG_HOME, $HOME, $XDG_CONFIG_DIRS). A file with several bars gives the
/// first tray's size.
int waybarTrayIconSide(const std::filesystem::path& process);

}  // namespace vexo
