// The HUD and menu-bar commands of KesraStudioViewModel. Each edit reads the document, changes a
// copy and assigns it back; the configuration-changed callback re-places the HUD and tray.

#include <algorithm>
#include <iterator>

#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/System/VexoKeyChord.hpp"

namespace vexo {

namespace {

/// Adds `metric` at the end, or removes its first occurrence while more than `keep` stay.
/// Says whether the list changed.
bool toggleMetric(std::vector<KesraMetricKind>& metrics, KesraMetricKind metric, std::size_t keep) {
    // Example with keep 1: toggling cpu in [cpu] finds it, but the list holds only one entry, so
    // nothing changes and false is returned. Toggling gpu appends it, giving [cpu, gpu].
    const auto found = std::find(metrics.begin(), metrics.end(), metric);
    if (found == metrics.end()) {
        metrics.push_back(metric);
        return true;
    }
    if (metrics.size() <= keep) return false;
    metrics.erase(found);
    return true;
}

/// The position `offset` places away from the metric's first one, when both lie in the list.
std::optional<std::pair<std::size_t, std::size_t>> movePositions(const std::vector<KesraMetricKind>& metrics,
                                                                 KesraMetricKind metric, std::int64_t offset) {
    const auto found = std::find(metrics.begin(), metrics.end(), metric);
    if (found == metrics.end()) return std::nullopt;
    // Example: in [cpu, gpu, memory], moving memory by -1 gives from 2 and to 1, and the two swap.
    // An offset of -3 gives to -1, so there is no move.
    const auto from = static_cast<std::int64_t>(std::distance(metrics.begin(), found));
    const std::int64_t to = from + offset;
    if (to < 0 || to >= static_cast<std::int64_t>(metrics.size())) return std::nullopt;
    return std::pair{static_cast<std::size_t>(from), static_cast<std::size_t>(to)};
}

/// `list` picks a metric list out of a document (the HUD's or the menu bar's).
template <class List>
void toggleMetricIn(KesraStudioViewModel& model, List list, KesraMetricKind metric, std::size_t keep) {
    // Reads from the stored settings and writes only when the toggle changed the list, so a
    // refused removal triggers no update.
    auto metrics = list(model.config());
    if (!toggleMetric(metrics, metric, keep)) return;
    model.updateConfig([&](KesraAppConfiguration& config) { list(config) = std::move(metrics); });
}

template <class List>
void moveMetricIn(KesraStudioViewModel& model, List list, KesraMetricKind metric, std::int64_t offset) {
    const auto positions = movePositions(list(model.config()), metric, offset);
    if (!positions) return;
    // The positions come from the stored settings and are applied to updateConfig's copy of those
    // same settings, so they stay in range. An offset of 0 swaps an entry with itself, and the
    // unchanged copy runs no change handling.
    model.updateConfig([&](KesraAppConfiguration& config) {
        std::swap(list(config)[positions->first], list(config)[positions->second]);
    });
}

// Generic lambdas that return a reference, so one picker reads the const stored settings and also
// writes into the mutable copy.
constexpr auto hudMetrics = [](auto& config) -> auto& { return config.hud.enabledMetrics; };
constexpr auto trayMetrics = [](auto& config) -> auto& { return config.tray.enabledMetrics; };

}  // namespace

void KesraStudioViewModel::toggleHUDVisible() {
    updateConfig([](KesraAppConfiguration& config) { config.hud.isEnabled = !config.hud.isEnabled; });
    // updateConfig has already replaced config_ by the time this reads it, so the toast matches
    // the new state.
    showToast(config_.hud.isEnabled ? vexoText("Floating HUD enabled", "Yüzen HUD açıldı", language_)
                                    : vexoText("Floating HUD hidden", "Yüzen HUD gizlendi", language_),
              false);
}

void KesraStudioViewModel::setHUDAnchor(HUDPositionAnchor anchor) {
    updateConfig([&](KesraAppConfiguration& config) { config.hud.anchor = anchor; });
    // Any fixed anchor drops the dragged origin, so a later switch to free does not reuse stale
    // coordinates.
    if (anchor != HUDPositionAnchor::free) {
        updateConfig([](KesraAppConfiguration& config) { config.hud.customOriginX.reset(); });
        updateConfig([](KesraAppConfiguration& config) { config.hud.customOriginY.reset(); });
    }
    // Choosing an anchor shows the HUD if it was hidden. Each of these updates runs its own change
    // handling, and each scheduled save replaces the one before it.
    if (!config_.hud.isEnabled) updateConfig([](KesraAppConfiguration& config) { config.hud.isEnabled = true; });
}

void KesraStudioViewModel::toggleHUDPositionLock() {
    updateConfig([](KesraAppConfiguration& config) { config.hud.isPositionLocked = !config.hud.isPositionLocked; });
    showToast(config_.hud.isPositionLocked
                  ? vexoText("HUD position locked", "HUD konumu kilitlendi", language_)
                  : vexoText("HUD position unlocked (draggable)", "HUD kilidi açıldı (sürüklenebilir)", language_),
              false);
}

void KesraStudioViewModel::toggleHUDClickThrough() {
    updateConfig([](KesraAppConfiguration& config) { config.hud.isClickThrough = !config.hud.isClickThrough; });
    showToast(config_.hud.isClickThrough
                  ? VexoKeyChord::linuxText(vexoText("Click-through Ghost Mode ON (⌥⌘L to disable)",
                                                     "Tıklama Geçirgenliği AÇIK (kapatmak için ⌥⌘L)", language_))
                  : vexoText("Click-through Ghost Mode OFF", "Tıklama Geçirgenliği KAPALI", language_),
              false);
}

void KesraStudioViewModel::recordDraggedHUDOrigin(double x, double y, std::optional<std::string> screenName) {
    updateConfig([&](KesraAppConfiguration& config) {
        // A drag always switches the HUD to the free anchor. When no screen name is given, the
        // preferred screen stays as it was.
        config.hud.anchor = HUDPositionAnchor::free;
        config.hud.customOriginX = x;
        config.hud.customOriginY = y;
        if (screenName) config.hud.preferredScreenName = std::move(screenName);
    });
}

void KesraStudioViewModel::setHUDLayout(HUDLayoutMode layout) {
    updateConfig([&](KesraAppConfiguration& config) { config.hud.layout = layout; });
    // The notch-island layout forces the top-centre anchor. As in setHUDAnchor, choosing a layout
    // shows a hidden HUD.
    if (layout == HUDLayoutMode::notchIsland) {
        updateConfig([](KesraAppConfiguration& config) { config.hud.anchor = HUDPositionAnchor::topCenter; });
    }
    if (!config_.hud.isEnabled) updateConfig([](KesraAppConfiguration& config) { config.hud.isEnabled = true; });
}

void KesraStudioViewModel::applyHUDPreset(HUDPreset preset) {
    // The preset is applied to the current HUD settings, which are moved in, and its result
    // replaces them. The toast names the preset in the current language.
    updateConfig([&](KesraAppConfiguration& config) { config.hud = apply(preset, std::move(config.hud)); });
    showToast(vexoText("Applied HUD preset: " + std::string(titleEN(preset)),
                       "HUD profili uygulandı: " + std::string(titleTR(preset)), language_),
              false);
}

void KesraStudioViewModel::toggleHUDMetric(KesraMetricKind metric) {
    // Keep 1: the last HUD metric cannot be removed.
    toggleMetricIn(*this, hudMetrics, metric, 1);
}

void KesraStudioViewModel::moveHUDMetric(KesraMetricKind metric, std::int64_t offset) {
    moveMetricIn(*this, hudMetrics, metric, offset);
}

void KesraStudioViewModel::toggleTrayMetric(KesraMetricKind metric) {
    // Keep 0: the menu bar list may be emptied.
    toggleMetricIn(*this, trayMetrics, metric, 0);
}

void KesraStudioViewModel::moveTrayMetric(KesraMetricKind metric, std::int64_t offset) {
    moveMetricIn(*this, trayMetrics, metric, offset);
}

std::set<std::string> KesraStudioViewModel::pinnedSensorIDs() const {
    // The set drops duplicates and pin order; pinnedSensorReadings is the one that keeps that
    // order.
    return {config_.hud.pinnedSensorIDs.begin(), config_.hud.pinnedSensorIDs.end()};
}

void KesraStudioViewModel::togglePinSensor(const std::string& sensorID) {
    updateConfig([&](KesraAppConfiguration& config) {
        auto& pins = config.hud.pinnedSensorIDs;
        // Only the first matching pin is removed. A sensor that is not pinned is appended at the
        // end.
        const auto found = std::find(pins.begin(), pins.end(), sensorID);
        if (found != pins.end()) {
            pins.erase(found);
        } else {
            pins.push_back(sensorID);
        }
    });
}

std::vector<ThermalSensorReading> KesraStudioViewModel::pinnedSensorReadings() const {
    std::vector<ThermalSensorReading> readings;
    const auto& sensors = snapshot_.thermal.sensors;
    // Readings follow pin order. Pins whose sensor is not in the latest snapshot are skipped, so
    // the result may be shorter than the pin list.
    for (const auto& id : config_.hud.pinnedSensorIDs) {
        const auto found = std::find_if(sensors.begin(), sensors.end(), [&](const auto& sensor) { return sensor.id == id; });
        if (found != sensors.end()) readings.push_back(*found);
    }
    return readings;
}

void KesraStudioViewModel::resetHUDDefaults() {
    updateConfig([](KesraAppConfiguration& config) { config.hud = HUDSettings::defaultRecord(); });
    showToast(vexoText("HUD reset to Top-Right Fixed default", "HUD Sağ Üst Sabit varsayılana sıfırlandı", language_),
              false);
}

void KesraStudioViewModel::refreshScreenList() {
    setAvailableScreenNames(currentScreenNames());
}

std::vector<std::string> KesraStudioViewModel::currentScreenNames() const {
    // Without a screen source, the list is empty.
    return screenNames(screenNames_ ? screenNames_() : std::vector<std::string>{});
}

std::vector<std::string> KesraStudioViewModel::screenNames(const std::vector<std::string>& localizedNames) {
    std::vector<std::string> names;
    names.reserve(localizedNames.size());
    for (std::size_t index = 0; index < localizedNames.size(); ++index) {
        // Unnamed screens are numbered from 1 by position: ["", "Studio"] becomes ["Display 1",
        // "Studio"].
        names.push_back(localizedNames[index].empty() ? "Display " + std::to_string(index + 1) : localizedNames[index]);
    }
    return names;
}

}  // namespace vexo
