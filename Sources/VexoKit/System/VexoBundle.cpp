/*
 * Builds the program's single bundle from compile-time version macros and the executable's
 * location, and looks up resource files in it.
 */
#include "VexoKit/System/VexoBundle.hpp"

#include <string>
#include <system_error>

#ifndef VEXO_SHORT_VERSION
#error "the build defines VEXO_SHORT_VERSION and VEXO_BUILD_NUMBER"
#endif

namespace vexo {

const VexoBundle& VexoBundle::main() {
    // A function-local static is initialized only once, even when the first calls are concurrent,
    // and every caller shares it.
    static const VexoBundle bundle = [] {
        VexoBundle b;
        b.infoDictionary["CFBundleShortVersionString"] = VEXO_SHORT_VERSION;
        b.infoDictionary["CFBundleVersion"] = VEXO_BUILD_NUMBER;
        std::error_code error;
        const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
        // For /usr/bin/app this gives /usr/share/vexokesra. On a read failure the folder stays
        // empty, and pathForResource finds nothing.
        if (!error) b.resourceDirectory = executable.parent_path().parent_path() / "share" / "vexokesra";
        return b;
    }();
    return bundle;
}

std::optional<std::filesystem::path> VexoBundle::pathForResource(std::string_view name,
                                                                 std::string_view extension) const {
    if (resourceDirectory.empty()) return std::nullopt;
    auto path = resourceDirectory / (std::string(name) + "." + std::string(extension));
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    return path;
}

}  // namespace vexo
