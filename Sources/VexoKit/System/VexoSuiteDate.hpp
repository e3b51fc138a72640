#pragma once

#include "VexoKit/Utilities/Date.hpp"
#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

/// A date in the suite's shared files: written as UTC text in whole seconds ending in "Z"
/// ("2026-12-12T21:05:09Z"); read only in exactly that form, so a fraction of a second or any
/// other zone notation fails the record.
struct VexoSuiteDate {
    Date value;
};

template <>
struct JSONCoder<VexoSuiteDate> {
    static Json encode(VexoSuiteDate date);
    static VexoSuiteDate decode(const Json& json);
};

}  // namespace vexo
