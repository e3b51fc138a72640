/*
 * Builds USB-C output port records and converts them to and from JSON objects. `make` copies the
 * port index into `id` as well, and `isDrawingPower` judges whether a device is taking power from
 * the port's watts and current. The coder pair uses the same eight keys, so a record written by
 * `encode` can be read back by `decode`.
 */
#include "VexoKesraCore/Models/USBCOutputPort.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

// `id` always takes the port index. For example, make(2, 5.0, 1500, 7.5, 7.4, 20.0, 3000) yields a
// port whose `id` and `portIndex` are both 2.
USBCOutputPort USBCOutputPort::make(std::int64_t portIndex, double voltageVolts, std::int64_t currentMilliAmps,
                                    double watts, double filteredWatts, double configuredMaxVolts,
                                    std::int64_t configuredMaxCurrentMa) {
    return USBCOutputPort{
        .id = portIndex,
        .portIndex = portIndex,
        .voltageVolts = voltageVolts,
        .currentMilliAmps = currentMilliAmps,
        .watts = watts,
        .filteredWatts = filteredWatts,
        .configuredMaxVolts = configuredMaxVolts,
        .configuredMaxCurrentMa = configuredMaxCurrentMa,
    };
}

// Either test alone is enough. A port at 0.0 W with 12 mA counts as drawing, and so does one at
// 0.06 W with 0 mA. A port at 0.04 W with 9 mA does not count.
bool USBCOutputPort::isDrawingPower() const {
    return watts >= 0.05 || currentMilliAmps > 9;
}

Json JSONCoder<USBCOutputPort>::encode(const USBCOutputPort& value) {
    return JSONObjectWriter()
        .field("id", value.id)
        .field("portIndex", value.portIndex)
        .field("voltageVolts", value.voltageVolts)
        .field("currentMilliAmps", value.currentMilliAmps)
        .field("watts", value.watts)
        .field("filteredWatts", value.filteredWatts)
        .field("configuredMaxVolts", value.configuredMaxVolts)
        .field("configuredMaxCurrentMa", value.configuredMaxCurrentMa)
        .take();
}

// Every key is required, and `id` is read as stored rather than rebuilt from `portIndex`. Decoded
// data can therefore break the id == portIndex rule that `make` keeps.
USBCOutputPort JSONCoder<USBCOutputPort>::decode(const Json& json) {
    const JSONObjectReader r(json);
    return USBCOutputPort{
        .id = r.required<std::int64_t>("id"),
        .portIndex = r.required<std::int64_t>("portIndex"),
        .voltageVolts = r.required<double>("voltageVolts"),
        .currentMilliAmps = r.required<std::int64_t>("currentMilliAmps"),
        .watts = r.required<double>("watts"),
        .filteredWatts = r.required<double>("filteredWatts"),
        .configuredMaxVolts = r.required<double>("configuredMaxVolts"),
        .configuredMaxCurrentMa = r.required<std::int64_t>("configuredMaxCurrentMa"),
    };
}

}  // namespace vexo
