#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vexo {

/// Whether the application starts when the user logs in: an XDG autostart entry,
/// <config home>/autostart/vexokesra.desktop, that starts the running program. Read afresh on
/// every call, so a change made in the desktop's own settings is seen at once.
struct VexoLaunchAtLogin {
    static constexpr std::string_view fileName = "vexokesra.desktop";

    static std::filesystem::path autostartFile();

    /// True when the entry exists, can be read and is not switched off ("Hidden=true").
    static bool isEnabled();
    /// True writes the entry for the running program (atomically), false removes it. Returns
    /// whether that worked; an entry already absent counts as removed.
    static bool setEnabled(bool enabled);

    /// The entry's text for `executable`, quoted and escaped as desktop entries require, so a
    /// path with spaces, quotes, "%" or back-slashes starts exactly that program.
    static std::string desktopEntry(const std::filesystem::path& executable);
};

}  // namespace vexo
