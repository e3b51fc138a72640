/*
 * Serves resources compiled into the library as string literals, so the returned views stay valid
 * for the whole run; only "ai-models-default" with "json" is known.
 */
#include "VexoKit/Cloud/VexoKitResources.hpp"

namespace vexo {

namespace {

constexpr std::string_view aiModelsDefault =
#include "VexoKit/Cloud/Resources/ai-models-default.json.inc"
    ;

}  // namespace

std::optional<std::string_view> VexoKitResources::data(std::string_view name, std::string_view extension) {
    if (name == "ai-models-default" && extension == "json") return aiModelsDefault;
    return std::nullopt;
}

}  // namespace vexo
