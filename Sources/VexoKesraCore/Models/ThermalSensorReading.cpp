/*
 * Converts one sensor reading to and from a JSON object with six keys. Every key is required on
 * decoding, and the category and source are coded as enum values.
 */
#include "VexoKesraCore/Models/ThermalSensorReading.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

Json JSONCoder<ThermalSensorReading>::encode(const ThermalSensorReading& value) {
    return JSONObjectWriter()
        .field("id", value.id)
        .field("key", value.key)
        .field("displayName", value.displayName)
        .field("category", value.category)
        .field("source", value.source)
        .field("celsius", value.celsius)
        .take();
}

ThermalSensorReading JSONCoder<ThermalSensorReading>::decode(const Json& json) {
    const JSONObjectReader r(json);
    // The id is read as stored, not rebuilt from source and key, so a record whose id disagrees
    // with them decodes unchanged.
    return ThermalSensorReading{
        .id = r.required<std::string>("id"),
        .key = r.required<std::string>("key"),
        .displayName = r.required<std::string>("displayName"),
        .category = r.required<ThermalSensorCategory>("category"),
        .source = r.required<ThermalSensorSource>("source"),
        .celsius = r.required<double>("celsius"),
    };
}

}  // namespace vexo
