/*
 * Forwards each text lookup to the process-wide store, so its custom overrides and pack cache
 * apply here too.
 */
#include "VexoKit/Localization/VexoText.hpp"

#include "VexoKit/Localization/VexoLocalizationStore.hpp"

namespace vexo {

std::string vexoText(std::string_view en, std::string_view tr, std::optional<std::string_view> key,
                     VexoLanguage language) {
    return VexoLocalizationStore::shared().resolve(key, en, tr, language);
}

}  // namespace vexo
