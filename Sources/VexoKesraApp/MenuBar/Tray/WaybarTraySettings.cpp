/*
 * Finds the tray icon size of a running waybar from its /proc entries. The command line names the
 * settings file with -c or --config; otherwise the environment gives waybar's standard places, and
 * the first readable one is used. The file is parsed as JSON with comments allowed, and the first
 * tray module's "icon-size" is the answer. Every path that finds no usable size returns 16.
 */
#include "VexoKesraApp/MenuBar/Tray/WaybarTraySettings.hpp"

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "VexoKit/Utilities/FileContents.hpp"

namespace vexo {

namespace {

constexpr int kDefaultIconSide = 16;
/// Beyond this, a settings file is not one.
constexpr std::size_t kLargestSettings = 1 << 20;

/// The NUL-separated fields of a /proc file.
std::vector<std::string> fields(const std::filesystem::path& file) {
    std::vector<std::string> out;
    std::string text;
    // A nonzero result from the read leaves the list empty, so an unreadable environ or cmdline
    // reads as no variables or no arguments.
    if (FileContents::read(file, text, kLargestSettings)) return out;
    std::istringstream in(text);
    // "waybar\0-c\0bar.json\0" gives three fields; the trailing NUL adds no empty one.
    for (std::string field; std::getline(in, field, '\0');) out.push_back(field);
    return out;
}

std::optional<std::filesystem::path> namedSettings(const std::vector<std::string>& arguments) {
    // Starts at 1 to skip the program's own name. A trailing "-c" with nothing after it fails all
    // three tests, and the search goes on.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if ((argument == "-c" || argument == "--config") && i + 1 < arguments.size()) return arguments[i + 1];
        // Nine is the length of "--config=", so "--config=bar.json" gives "bar.json".
        if (argument.starts_with("--config=")) return argument.substr(9);
        if (argument.starts_with("-c") && argument.size() > 2 && argument[2] != '-') return argument.substr(2);
    }
    return std::nullopt;
}

/// waybar's places for its settings, in the order it looks.
std::vector<std::filesystem::path> settingsPlaces(const std::map<std::string, std::string>& environment) {
    const auto value = [&](const char* name) -> std::string {
        const auto found = environment.find(name);
        return found == environment.end() ? std::string() : found->second;
    };
    std::vector<std::filesystem::path> folders;
    const std::string home = value("HOME");
    const std::string configHome = value("XDG_CONFIG_HOME");
    // The folders come in this order: $XDG_CONFIG_HOME/waybar, ~/.config/waybar, ~/waybar, then
    // each XDG_CONFIG_DIRS entry (default /etc/xdg). The home folders are added even when
    // XDG_CONFIG_HOME is set.
    if (!configHome.empty()) folders.emplace_back(std::filesystem::path(configHome) / "waybar");
    if (!home.empty()) {
        folders.emplace_back(std::filesystem::path(home) / ".config" / "waybar");
        folders.emplace_back(std::filesystem::path(home) / "waybar");
    }
    std::string configDirs = value("XDG_CONFIG_DIRS");
    if (configDirs.empty()) configDirs = "/etc/xdg";
    std::istringstream dirs(configDirs);
    // Empty entries, from "::" or a trailing colon, are skipped.
    for (std::string dir; std::getline(dirs, dir, ':');) {
        if (!dir.empty()) folders.emplace_back(std::filesystem::path(dir) / "waybar");
    }
    std::vector<std::filesystem::path> places;
    for (const auto& folder : folders) {
        places.push_back(folder / "config");
        places.push_back(folder / "config.jsonc");
    }
    return places;
}

/// The first tray's "icon-size" in one bar's settings (an object), or in the first bar of a list
/// that has a tray.
std::optional<int> trayIconSide(const nlohmann::json& settings) {
    // For a list of bars, the first bar that has any tray decides, whatever size later bars set.
    if (settings.is_array()) {
        for (const auto& bar : settings) {
            if (auto side = trayIconSide(bar)) return side;
        }
        return std::nullopt;
    }
    if (!settings.is_object()) return std::nullopt;
    for (const auto& [key, module] : settings.items()) {
        // nlohmann::json keeps object keys sorted, so "tray" is met before any "tray#name", and
        // only the first tray key found counts.
        if (key != "tray" && !key.starts_with("tray#")) continue;
        if (!module.is_object()) return kDefaultIconSide;
        const auto side = module.find("icon-size");
        // Only integers from 1 to 512 are taken: 24 gives 24, while 0, 600 or 24.5 give 16.
        if (side != module.end() && side->is_number_integer() && *side > 0 && *side <= 512) return side->get<int>();
        return kDefaultIconSide;
    }
    return std::nullopt;
}

}  // namespace

int waybarTrayIconSide(const std::filesystem::path& process) {
    std::map<std::string, std::string> environment;
    for (const auto& entry : fields(process / "environ")) {
        if (const auto equals = entry.find('='); equals != std::string::npos) {
            environment.emplace(entry.substr(0, equals), entry.substr(equals + 1));
        }
    }
    std::vector<std::filesystem::path> places;
    if (auto named = namedSettings(fields(process / "cmdline"))) {
        std::error_code error;
        // A path the bar was given relative to the folder it started in.
        if (named->is_relative()) named = std::filesystem::read_symlink(process / "cwd", error) / *named;
        places.push_back(*named);
    } else {
        places = settingsPlaces(environment);
    }
    for (const auto& place : places) {
        std::string text;
        // Unreadable places are skipped, but the first one read decides, even when it has no tray.
        if (FileContents::read(place, text, kLargestSettings)) continue;
        const auto settings = nlohmann::json::parse(text, nullptr, false, /*ignore_comments=*/true);
        // Invalid JSON gives the default rather than moving on to the next place.
        if (settings.is_discarded()) return kDefaultIconSide;
        return trayIconSide(settings).value_or(kDefaultIconSide);
    }
    return kDefaultIconSide;
}

}  // namespace vexo
