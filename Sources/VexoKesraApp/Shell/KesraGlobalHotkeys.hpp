#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/System/VexoHotkeyDescriptor.hpp"

namespace vexo {

/// The application's three global hot keys, Option-Command-H, -L and -P in the Mac's terms
/// (Ctrl+Alt+H, L and P here): what each does, its chord as this keyboard reads it and its
/// description, for the registration and for the settings page alike.
struct KesraGlobalHotkeys {
    enum class Command { toggleHUD, toggleClickThrough, openStudio };

    /// The Mac's key codes of H, L and P; all three take Command and Option.
    static constexpr std::uint32_t hudKeyCode = 4;
    static constexpr std::uint32_t clickThroughKeyCode = 37;
    static constexpr std::uint32_t studioKeyCode = 35;

    struct Entry {
        Command command;
        VexoHotkeyDescriptor descriptor;
        /// "Ctrl+Alt+H".
        std::string chord;
        /// What the chord does, in the interface language; also its name in the desktop's own
        /// list of shortcuts where the desktop keeps one.
        std::string description;
        bool operator==(const Entry&) const = default;
    };

    /// In registration order: H, L, P.
    static std::vector<Entry> entries(VexoLanguage language);
};

}  // namespace vexo
