#include "VexoKesraApp/Shell/KesraSoundTheme.hpp"

#include <array>
#include <utility>

namespace vexo {

std::optional<std::string_view> KesraSoundTheme::eventName(std::string_view systemSoundName) {
    // "Basso" is the low error thud of a critical alert, "Glass" the light chime of a warning.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 2> table{{
        {"Basso", "dialog-error"},
        {"Glass", "message"},
    }};
    for (const auto& [name, event] : table) {
        if (name == systemSoundName) return event;
    }
    return std::nullopt;
}

}  // namespace vexo
