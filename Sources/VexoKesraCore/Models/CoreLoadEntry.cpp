/*
 * Computes one logical processor's clamped load and converts a core entry to and from JSON. The
 * keys equal the member names, and all of them are required on reading.
 */
#include "VexoKesraCore/Models/CoreLoadEntry.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

#include <algorithm>

namespace vexo {

namespace {

// A share in percent: negative or not-a-number gives 0, above 100 gives 100.
double clampedCorePercent(double value) {
    // This helper is confined to this file by the anonymous namespace. NaN and negatives give 0
    // and values above 100 give 100, so 60 + 50 gives 100.
    return std::min(value >= 0 ? value : 0.0, 100.0);
}

}  // namespace

double CoreLoadEntry::totalPercent() const {
    // No nice term is added, because nice ticks are already counted in `userPercent`.
    return clampedCorePercent(userPercent + systemPercent);
}

Json JSONCoder<CoreLoadEntry>::encode(const CoreLoadEntry& value) {
    return JSONObjectWriter()
        .field("id", value.id)
        .field("index", value.index)
        .field("cluster", value.cluster)
        .field("userPercent", value.userPercent)
        .field("systemPercent", value.systemPercent)
        .take();
}

CoreLoadEntry JSONCoder<CoreLoadEntry>::decode(const Json& json) {
    const JSONObjectReader r(json);
    // `id` and `index` are read separately, so a decoded entry keeps them unequal if the JSON has
    // them unequal.
    return CoreLoadEntry{
        .id = r.required<std::int64_t>("id"),
        .index = r.required<std::int64_t>("index"),
        .cluster = r.required<CoreClusterKind>("cluster"),
        .userPercent = r.required<double>("userPercent"),
        .systemPercent = r.required<double>("systemPercent"),
    };
}

}  // namespace vexo
