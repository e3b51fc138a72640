#pragma once

#include <optional>
#include <string_view>

namespace vexo {

/// The kit's own resources, compiled into the library.
struct VexoKitResources {
    /// The bytes of the resource `name` with extension `extension` ("ai-models-default",
    /// "json"); none for an unknown resource.
    static std::optional<std::string_view> data(std::string_view name, std::string_view extension);
};

}  // namespace vexo
