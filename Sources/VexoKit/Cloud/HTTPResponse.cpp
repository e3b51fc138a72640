/*
 * Looks up a reply header without regard to case and joins repeated lines in arrival order: two
 * "Vary" lines "A" and "B" give "A, B".
 */
#include "VexoKit/Cloud/HTTPResponse.hpp"

#include <strings.h>

namespace vexo {

std::optional<std::string> HTTPResponse::header(std::string_view name) const {
    std::optional<std::string> value;
    for (const auto& [key, text] : headers) {
        if (key.size() != name.size() || ::strncasecmp(key.data(), name.data(), name.size()) != 0) continue;
        if (value) {
            *value += ", ";
            *value += text;
        } else {
            value = text;
        }
    }
    return value;
}

}  // namespace vexo
