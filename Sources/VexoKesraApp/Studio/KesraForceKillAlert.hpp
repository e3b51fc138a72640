#pragma once

#include <string>

#include "VexoKesraCore/Models/TopProcessEntry.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"

namespace vexo {

/// The texts of the Studio's one confirmation before a process is force-killed.
struct KesraForceKillAlert {
    std::string title;
    std::string message;
    std::string cancelTitle;
    std::string confirmTitle;

    static KesraForceKillAlert make(const TopProcessEntry& process, VexoLanguage language);
    bool operator==(const KesraForceKillAlert&) const = default;
};

}  // namespace vexo
