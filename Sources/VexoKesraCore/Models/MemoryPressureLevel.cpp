/*
 * Maps each memory pressure level to its English and Turkish display label. A value outside the
 * three cases falls back to the Normal label.
 */
#include "VexoKesraCore/Models/MemoryPressureLevel.hpp"

namespace vexo {

std::string_view labelEN(MemoryPressureLevel level) {
    switch (level) {
        case MemoryPressureLevel::normal:
            return "Normal";
        case MemoryPressureLevel::warning:
            return "Warning";
        case MemoryPressureLevel::critical:
            return "Critical";
    }
    return "Normal";
}

std::string_view labelTR(MemoryPressureLevel level) {
    switch (level) {
        case MemoryPressureLevel::normal:
            return "Normal";
        case MemoryPressureLevel::warning:
            // The Turkish label for warning means "high", not a literal warning.
            return "Yüksek";
        case MemoryPressureLevel::critical:
            return "Kritik";
    }
    return "Normal";
}

}  // namespace vexo
