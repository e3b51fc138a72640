#pragma once

#include <memory>
#include <string>
#include <vector>

#include "VexoKesraApp/Shell/KesraAlertSoundPlayer.hpp"
#include "VexoKesraApp/Shell/KesraNotificationServer.hpp"
#include "VexoKesraApp/ViewModels/KesraNotificationService.hpp"

namespace vexo {

/// Turns the alerts a sample raised into one sound and at most two desktop notifications.
/// The sound plays whenever sound alerts are on; notifications need system notifications on and
/// the program running as the application itself (a test program posts none). Main thread.
class DesktopKesraNotificationService final : public KesraNotificationService {
public:
    DesktopKesraNotificationService(std::unique_ptr<KesraNotificationServer> server,
                                    std::unique_ptr<KesraAlertSoundPlayer> soundPlayer, bool isAppBundle);

    /// The desktop's own: the session's notification server, libcanberra's sounds, and notifications
    /// only when this process is the application (`runsAsApplication`).
    static std::unique_ptr<DesktopKesraNotificationService> makeForDesktop();

    /// True when the running executable is the application `vexokesra`, installed or built.
    static bool runsAsApplication();

    /// "vexokesra-", the kind's case name, "-" and whole seconds since 1970 (toward zero).
    static std::string requestIdentifier(const KesraAlertEvent& event);

    bool isAppBundle() const override { return isAppBundle_; }
    /// The freedesktop server asks the user nothing: the request is only recorded.
    void requestAuthorization() override {}
    void deliver(const std::vector<KesraAlertEvent>& events, const AlertSettings& settings,
                 VexoLanguage language) override;

private:
    std::unique_ptr<KesraNotificationServer> server_;
    std::unique_ptr<KesraAlertSoundPlayer> soundPlayer_;
    bool isAppBundle_;
};

}  // namespace vexo
