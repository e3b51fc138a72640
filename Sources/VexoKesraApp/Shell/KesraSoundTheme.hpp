#pragma once

#include <optional>
#include <string_view>

namespace vexo {

/// The one table from the system sounds the alerts name to the event sounds of the
/// freedesktop sound theme, and the theme's sound for a notification that carries one.
struct KesraSoundTheme {
    /// The theme's event for a system sound name ("Basso" → "dialog-error"); none for a name the
    /// table lacks, which then plays nothing.
    static std::optional<std::string_view> eventName(std::string_view systemSoundName);

    /// The sound a notification server plays for a notification that asks for its default sound.
    static constexpr std::string_view defaultNotificationSound = "message-new-instant";
};

}  // namespace vexo
