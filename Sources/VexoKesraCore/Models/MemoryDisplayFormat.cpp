#include "VexoKesraCore/Models/MemoryDisplayFormat.hpp"

#include <cmath>

#include "VexoKit/Utilities/CLocaleFormat.hpp"

namespace vexo {

namespace {

/// The value rounded half away from zero, as integer digits. Values outside the 64-bit range
/// and non-finite values keep their plain fixed-point text instead of overflowing.
std::string roundedIntegerText(double value) {
    const double rounded = std::round(value);
    if (std::isfinite(rounded) && rounded >= -9223372036854775808.0 && rounded < 9223372036854775808.0) {
        return std::to_string(static_cast<long long>(rounded));
    }
    return CLocaleFormat::fixed(rounded, 0);
}

double decimalGigabytes(std::int64_t usedBytes) {
    return static_cast<double>(usedBytes < 0 ? 0 : usedBytes) / 1'000'000'000.0;
}

}  // namespace

std::string_view titleEN(MemoryDisplayFormat format) {
    switch (format) {
        case MemoryDisplayFormat::percent:
            return "Percent (%)";
        case MemoryDisplayFormat::usedGB:
            return "Used GB";
        case MemoryDisplayFormat::both:
            return "GB + %";
    }
    return {};
}

std::string_view titleTR(MemoryDisplayFormat format) {
    switch (format) {
        case MemoryDisplayFormat::percent:
            return "Yüzde (%)";
        case MemoryDisplayFormat::usedGB:
            return "Kullanılan GB";
        case MemoryDisplayFormat::both:
            return "GB + %";
    }
    return {};
}

std::string formatCompact(MemoryDisplayFormat format, std::int64_t usedBytes, double usedPercent) {
    switch (format) {
        case MemoryDisplayFormat::percent:
            return roundedIntegerText(usedPercent) + "%";
        case MemoryDisplayFormat::usedGB: {
            const double gigabytes = decimalGigabytes(usedBytes);
            return CLocaleFormat::fixed(gigabytes, gigabytes >= 100 ? 0 : 1) + "G";
        }
        case MemoryDisplayFormat::both:
            return CLocaleFormat::fixed(decimalGigabytes(usedBytes), 0) + "G\u00B7" + roundedIntegerText(usedPercent) +
                   "%";
    }
    return {};
}

}  // namespace vexo
