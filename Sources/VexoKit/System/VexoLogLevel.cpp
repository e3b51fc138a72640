/*
 * Capitalises each letter of a level's lower-case raw value, so "warn" gives "WARN".
 */
#include "VexoKit/System/VexoLogLevel.hpp"

namespace vexo {

std::string label(VexoLogLevel level) {
    std::string text(rawValue(level));
    for (char& c : text) c = static_cast<char>(c - 'a' + 'A');
    return text;
}

}  // namespace vexo
