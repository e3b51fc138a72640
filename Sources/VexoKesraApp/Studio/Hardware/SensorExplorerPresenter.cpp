/*
 * Turns the latest thermal readings and the view model's filter into the explorer's plain model.
 * filtered narrows the readings by category and search text, then sorts them. present builds the
 * counted title, the pills and one tile per shown reading, with temperatures formatted in the
 * chosen unit. All members are static and keep no state, so the card can compare two models to
 * decide whether to redraw.
 */
#include "VexoKesraApp/Studio/Hardware/SensorExplorerPresenter.hpp"

#include <algorithm>
#include <cmath>

#include <QString>

#include "VexoKesraApp/Views/KesraColorSemantics.hpp"
#include "VexoKit/Design/VexoProductPaletteColors.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/Text/ForeignText.hpp"

namespace vexo {

namespace {

/// Spaces of every kind and the tab; line breaks are not among them.
bool isTrimmedSpace(QChar c) {
    // Separator_Space is the Unicode space category, no-break space included; line breaks fall in
    // other categories.
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

QString lowered(const std::string& text) { return QString::fromStdString(text).toLower(); }

}  // namespace

bool SensorExplorerPresenter::isSearchActive(const std::string& query) {
    const QString text = QString::fromStdString(query);
    // Active when any character is not a space or tab: "  \t" is inactive, while "\n" or "a " is
    // active.
    return std::any_of(text.begin(), text.end(), [](QChar c) { return !isTrimmedSpace(c); });
}

bool SensorExplorerPresenter::matchesSearch(const ThermalSensorReading& reading, const std::string& query) {
    if (!isSearchActive(query)) return true;
    // The whole query is lowered with its spaces kept, so " cpu" does not match a name "cpu die",
    // because that text has no space before "cpu".
    const QString needle = lowered(query);
    return lowered(reading.displayName).contains(needle) || lowered(reading.key).contains(needle);
}

std::vector<ThermalSensorReading> SensorExplorerPresenter::filtered(
    const std::vector<ThermalSensorReading>& sensors, const std::optional<ThermalSensorCategory>& category,
    const std::string& query, const std::set<std::string>& pinned) {
    std::vector<ThermalSensorReading> shown;
    for (const auto& reading : sensors) {
        // No category means every category passes.
        if (category && reading.category != *category) continue;
        if (!matchesSearch(reading, query)) continue;
        shown.push_back(reading);
    }
    // Pinned first; then hotter first, a reading that is not a number after every number, so the
    // order stays a strict weak ordering.
    std::stable_sort(shown.begin(), shown.end(), [&pinned](const ThermalSensorReading& a, const ThermalSensorReading& b) {
        const bool pinnedA = pinned.contains(a.id), pinnedB = pinned.contains(b.id);
        if (pinnedA != pinnedB) return pinnedA;
        const bool nanA = std::isnan(a.celsius), nanB = std::isnan(b.celsius);
        // NaN against 50 puts 50 first; two NaNs compare false both ways and stay in sample order.
        if (nanA || nanB) return !nanA && nanB;
        return a.celsius > b.celsius;
    });
    return shown;
}

double SensorExplorerPresenter::barProgress(double celsius) {
    // Example: 62.5 °C gives 42.5 / 85 = 0.5, 20 °C gives 0 and is raised to 0.04, and 120 °C
    // gives about 1.18 and is cut to 1.
    const double progress = (celsius - 20) / 85;
    // Every comparison with NaN is false, so this negated test also catches NaN.
    if (!(progress >= 0.04)) return 0.04;  // also not a number
    return std::min(progress, 1.0);
}

SensorExplorerPresenter::Model SensorExplorerPresenter::present(const Inputs& in) {
    const VexoLanguage language = in.language;
    Model m;
    const auto shown = filtered(in.sensors, in.selectedCategory, in.searchQuery, in.pinned);
    // Shown over total, for example "(3/12)" when 3 of 12 sensors pass the filter.
    const std::string counts = "(" + std::to_string(shown.size()) + "/" + std::to_string(in.sensors.size()) + ")";
    m.title = vexoText("Live Hardware Thermal Sensors " + counts, "Canlı Donanım Sıcaklık Sensörleri " + counts,
                       language);
    m.placeholder = vexoText("Filter sensor or key…", "Sensör veya SMC kodu ara…", language);
    m.accent = VexoProductPaletteColors::accentColor(in.palette);

    const std::string total = std::to_string(in.sensors.size());
    // The All pill counts every sensor, not just the shown ones, and it is selected when no
    // category is chosen.
    m.pills.push_back({std::nullopt, vexoText("All (" + total + ")", "Tümü (" + total + ")", language),
                       !in.selectedCategory});
    for (const auto& c : EnumTraits<ThermalSensorCategory>::cases) {
        // Category counts ignore the search text. Categories with no sensors get no pill, which is
        // why the card matches pills by category.
        const auto n = std::count_if(in.sensors.begin(), in.sensors.end(),
                                     [&c](const ThermalSensorReading& r) { return r.category == c.value; });
        if (n == 0) continue;
        m.pills.push_back({c.value, vexoText(titleEN(c.value), titleTR(c.value), language) + " (" + std::to_string(n) + ")",
                           in.selectedCategory == c.value});
    }

    for (const auto& r : shown) {
        Tile tile;
        tile.id = r.id;
        tile.name = ForeignText::printable(r.displayName);
        tile.isPinned = in.pinned.contains(r.id);
        tile.source = r.source == ThermalSensorSource::smc ? "SMC" : "HID";
        // NaN and infinite readings show "--" instead of a formatted value.
        tile.value = std::isfinite(r.celsius) ? format(in.unit, r.celsius, 1) : std::string("--");
        // Stats are set only when the id has recorded extremes; otherwise they stay empty and the
        // tile hides its stats label.
        if (const auto it = in.stats.find(r.id); it != in.stats.end()) {
            const auto compact = [unit = in.unit](double celsius) {
                return std::isfinite(celsius) ? formatCompact(unit, celsius) : std::string("--°");
            };
            tile.stats = "↓" + compact(it->second.minCelsius) + " ↑" + compact(it->second.maxCelsius);
        }
        // Color and bar length use the raw reading, even when it is not a number.
        tile.color = KesraColorSemantics::forTemperature(r.celsius);
        tile.progress = barProgress(r.celsius);
        m.tiles.push_back(std::move(tile));
    }
    return m;
}

}  // namespace vexo
