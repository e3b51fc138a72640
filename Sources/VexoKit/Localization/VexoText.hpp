#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "VexoKit/Localization/VexoLanguage.hpp"

namespace vexo {

/// The one way a user-visible text is chosen: English and Turkish from the call, the other
/// languages from the shared localization store's packs, English as the last resort.
std::string vexoText(std::string_view en, std::string_view tr, std::optional<std::string_view> key,
                     VexoLanguage language);

/// The same without a key.
inline std::string vexoText(std::string_view en, std::string_view tr, VexoLanguage language) {
    return vexoText(en, tr, std::nullopt, language);
}

}  // namespace vexo
