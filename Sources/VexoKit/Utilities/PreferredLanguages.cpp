/*
 * Collects language entries from LANGUAGE and then three locale variables, in that order. An entry
 * named by several variables appears once for each.
 */
#include "VexoKit/Utilities/PreferredLanguages.hpp"

#include <cstdlib>
#include <string_view>

namespace vexo {

namespace {

void append(std::vector<std::string>& out, std::string_view entry) {
    entry = entry.substr(0, entry.find_first_of(".@"));
    // For example "C.UTF-8" is cut to "C" and then left out, and the empty middle entry of
    // "de::en" is skipped.
    if (entry.empty() || entry == "C" || entry == "POSIX") return;
    out.emplace_back(entry);
}

}  // namespace

std::vector<std::string> PreferredLanguages::system() {
    std::vector<std::string> out;
    if (const char* list = std::getenv("LANGUAGE")) {
        std::string_view rest(list);
        while (!rest.empty()) {
            const auto colon = rest.find(':');
            append(out, rest.substr(0, colon));
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(name)) append(out, value);
    }
    return out;
}

}  // namespace vexo
