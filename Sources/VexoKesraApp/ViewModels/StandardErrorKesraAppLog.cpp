/*
 * Formats each log entry as one newline-terminated line and writes it to standard error with a
 * single fwrite.
 */
#include "VexoKesraApp/ViewModels/StandardErrorKesraAppLog.hpp"

#include <cstdio>
#include <string>

namespace vexo {

void StandardErrorKesraAppLog::log(Level level, std::string_view category, std::string_view message) {
    std::string line = "[" + std::string(levelName(level)) + "] " + std::string(category) + ": " + std::string(message) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace vexo
