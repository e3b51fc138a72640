/*
 * Converts one peripheral battery entry to and from a four-key JSON object.
 */
#include "VexoKesraCore/Models/PeripheralBatteryEntry.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

Json JSONCoder<PeripheralBatteryEntry>::encode(const PeripheralBatteryEntry& value) {
    return JSONObjectWriter()
        .field("id", value.id)
        .field("name", value.name)
        .field("transport", value.transport)
        .field("batteryPercent", value.batteryPercent)
        .take();
}

PeripheralBatteryEntry JSONCoder<PeripheralBatteryEntry>::decode(const Json& json) {
    const JSONObjectReader r(json);
    // The id is read as stored and is not rebuilt from name and transport, so an id that disagrees
    // with them is kept through decoding.
    return PeripheralBatteryEntry{
        .id = r.required<std::string>("id"),
        .name = r.required<std::string>("name"),
        .transport = r.required<std::string>("transport"),
        .batteryPercent = r.required<std::int64_t>("batteryPercent"),
    };
}

}  // namespace vexo
