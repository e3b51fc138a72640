#pragma once

#include <memory>

#include "VexoKesraApp/Shell/KesraAlertSoundPlayer.hpp"

namespace vexo {

/// The alert sounds through libcanberra: each system sound name becomes its freedesktop theme
/// event (KesraSoundTheme) and plays from a thread of the player's own on the desktop's sound
/// system, so the caller never waits for the device or the file. The
/// context opens at the first sound and again after a failed open (no sound device yet); a name
/// outside the table, a theme without the event or no sound device plays nothing.
class CanberraAlertSoundPlayer final : public KesraAlertSoundPlayer {
public:
    CanberraAlertSoundPlayer();
    ~CanberraAlertSoundPlayer() override;
    CanberraAlertSoundPlayer(const CanberraAlertSoundPlayer&) = delete;
    CanberraAlertSoundPlayer& operator=(const CanberraAlertSoundPlayer&) = delete;

    void play(std::string_view systemSoundName) override;

private:
    struct Context;
    std::unique_ptr<Context> context_;
};

}  // namespace vexo
