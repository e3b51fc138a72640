/*
 * Gives the English and Turkish titles of each memory display format and renders the compact
 * memory figure in the chosen format. All numbers are formatted through CLocaleFormat, whatever
 * the user's locale.
 */
#include "VexoKesraCore/Models/MemoryDisplayFormat.hpp"

#include <cmath>

#include "VexoKit/Utilities/CLocaleFormat.hpp"

namespace vexo {

namespace {


// Divides by 10^9, not 2^30, and clamps negatives to 0: 18,400,000,000 bytes gives 18.4.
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
    // Reached only for a value outside the three cases, which yields an empty title.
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
            return CLocaleFormat::roundedInteger(usedPercent) + "%";
        case MemoryDisplayFormat::usedGB: {
            const double gigabytes = decimalGigabytes(usedBytes);
            // The 100 test is made on the unrounded value, so 99.96 GB still takes the one-decimal
            // branch.
            return CLocaleFormat::fixed(gigabytes, gigabytes >= 100 ? 0 : 1) + "G";
        }
        case MemoryDisplayFormat::both:
            // The combined form always uses zero decimals for gigabytes, whatever the size. The
            // gigabytes and the percentage are separated by a middle dot, U+00B7.
            return CLocaleFormat::fixed(decimalGigabytes(usedBytes), 0) + "G\u00B7" + CLocaleFormat::roundedInteger(usedPercent) +
                   "%";
    }
    return {};
}

}  // namespace vexo
