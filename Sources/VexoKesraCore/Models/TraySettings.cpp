/*
 * Builds the default and first-start tray settings, and converts settings to and from JSON.
 * Decoding starts from the default record and lets each stored key replace the matching default,
 * so a record with only some keys still gives complete settings. freshRecord differs from the
 * default only in showing one item per metric.
 */
#include "VexoKesraCore/Models/TraySettings.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

TraySettings TraySettings::defaultRecord() {
    return TraySettings{
        .isEnabled = true,
        .style = TrayDisplayStyle::stackedPro,
        .useSemanticColors = true,
        .showBrandIcon = true,
        .useSeparateItems = false,
        .enabledMetrics = {KesraMetricKind::cpu, KesraMetricKind::memory, KesraMetricKind::virtualMemory,
                           KesraMetricKind::temperature, KesraMetricKind::gpu},
    };
}

TraySettings TraySettings::freshRecord() {
    TraySettings record = defaultRecord();
    record.useSeparateItems = true;
    return record;
}

Json JSONCoder<TraySettings>::encode(const TraySettings& v) {
    return JSONObjectWriter()
        .field("isEnabled", v.isEnabled)
        .field("style", v.style)
        .field("useSemanticColors", v.useSemanticColors)
        .field("showBrandIcon", v.showBrandIcon)
        .field("useSeparateItems", v.useSeparateItems)
        .field("enabledMetrics", v.enabledMetrics)
        .take();
}

TraySettings JSONCoder<TraySettings>::decode(const Json& json) {
    const JSONObjectReader r(json);
    // Missing keys are filled from the defaults, not from freshRecord, so a stored record without
    // useSeparateItems decodes as false even if it began from freshRecord.
    TraySettings d = TraySettings::defaultRecord();
    // d is not used after enabledMetrics, so its default list is moved in rather than copied.
    return TraySettings{
        .isEnabled = r.value("isEnabled", d.isEnabled),
        .style = r.value("style", d.style),
        .useSemanticColors = r.value("useSemanticColors", d.useSemanticColors),
        .showBrandIcon = r.value("showBrandIcon", d.showBrandIcon),
        .useSeparateItems = r.value("useSeparateItems", d.useSeparateItems),
        .enabledMetrics = r.value("enabledMetrics", std::move(d.enabledMetrics)),
    };
}

}  // namespace vexo
