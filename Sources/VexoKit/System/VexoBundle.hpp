#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vexo {

/// What the program knows about its own build and where its installed data lies: the
/// information entries ("CFBundleShortVersionString", "CFBundleVersion") and the resource folder.
struct VexoBundle {
    nlohmann::json infoDictionary = nlohmann::json::object();
    std::filesystem::path resourceDirectory;

    /// This program: the version and build number the build was configured with, and the
    /// resources in share/vexokesra beside the folder of the running executable.
    static const VexoBundle& main();

    /// The regular file `name`.`extension` in the resource folder, when there is one.
    std::optional<std::filesystem::path> pathForResource(std::string_view name, std::string_view extension) const;
};

}  // namespace vexo
