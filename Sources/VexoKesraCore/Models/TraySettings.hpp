#pragma once

#include <vector>

#include "VexoKesraCore/Models/KesraMetricKind.hpp"
#include "VexoKesraCore/Models/TrayDisplayStyle.hpp"
#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// The menu-bar item's settings.
struct TraySettings {
    bool isEnabled;
    TrayDisplayStyle style;
    /// Values in state colours; when false the item is a monochrome template image.
    bool useSemanticColors;
    bool showBrandIcon;
    /// One menu-bar item per enabled metric instead of one combined item.
    bool useSeparateItems;
    /// Metrics shown, in display order.
    std::vector<KesraMetricKind> enabledMetrics;

    /// The record of the default settings document; it also supplies the value of every
    /// key missing from a stored record.
    static TraySettings defaultRecord();
    /// The record a first start on Linux begins with: the default record with one item per
    /// metric. Every Linux tray gives an item a square slot, so the one wide combined picture
    /// would shrink there until it cannot be read. Decoding never uses it.
    static TraySettings freshRecord();

    bool operator==(const TraySettings&) const = default;
};

/// Writes all six keys; reads key by key, a missing or null key taking its default.
template <>
struct JSONCoder<TraySettings> {
    static Json encode(const TraySettings& value);
    static TraySettings decode(const Json& json);
};

}  // namespace vexo
