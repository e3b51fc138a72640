#pragma once

#include "VexoKit/Utilities/Date.hpp"
#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

/// A date in the suite's live statuses and tiles: written as UTC text in whole seconds ending in
/// "Z" ("2026-12-12T21:05:09Z"); read as any internet date-time in whole seconds with its zone
/// designator, "Z" or an offset ("2026-12-12T22:05:09+01:00"). A fraction of a second, or no
/// zone, fails the record. (Command envelopes keep the stricter `VexoSuiteDate`.)
struct VexoSuiteStatusDate {
    Date value;
};

template <>
struct JSONCoder<VexoSuiteStatusDate> {
    static Json encode(VexoSuiteStatusDate date);
    static VexoSuiteStatusDate decode(const Json& json);
};

}  // namespace vexo
