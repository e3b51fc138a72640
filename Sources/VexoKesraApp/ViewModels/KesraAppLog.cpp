/*
 * Gives the log interface its out-of-line destructor and maps each level to its lowercase name,
 * falling back to "info" for a value outside the four cases.
 */
#include "VexoKesraApp/ViewModels/KesraAppLog.hpp"

namespace vexo {

KesraAppLog::~KesraAppLog() = default;

std::string_view KesraAppLog::levelName(Level level) {
    switch (level) {
        case Level::debug: return "debug";
        case Level::info: return "info";
        case Level::warn: return "warn";
        case Level::error: return "error";
    }
    return "info";
}

}  // namespace vexo
