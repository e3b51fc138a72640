/*
 * Turns each batch of alert events into one sound and notifications for the first two events at
 * most, through the server and sound player it owns. `makeForDesktop` wires in the freedesktop
 * server and the libcanberra player. `deliver` plays the sound first, then checks the settings and
 * the application test, records the authorization request once, and posts.
 */
#include "VexoKesraApp/Shell/DesktopKesraNotificationService.hpp"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "VexoKesraApp/Shell/CanberraAlertSoundPlayer.hpp"
#include "VexoKesraApp/Shell/FreedesktopNotificationServer.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/Utilities/EnumTraits.hpp"

namespace vexo {

DesktopKesraNotificationService::DesktopKesraNotificationService(std::unique_ptr<KesraNotificationServer> server,
                                                                 std::unique_ptr<KesraAlertSoundPlayer> soundPlayer,
                                                                 bool isAppBundle)
    : server_(std::move(server)), soundPlayer_(std::move(soundPlayer)), isAppBundle_(isAppBundle) {}

std::unique_ptr<DesktopKesraNotificationService> DesktopKesraNotificationService::makeForDesktop() {
    return std::make_unique<DesktopKesraNotificationService>(std::make_unique<FreedesktopNotificationServer>(),
                                                             std::make_unique<CanberraAlertSoundPlayer>(),
                                                             runsAsApplication());
}

bool DesktopKesraNotificationService::runsAsApplication() {
    std::error_code error;
    // A failed read, such as one without /proc, counts as not the application; only the file name
    // is compared, so any folder matches.
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return !error && executable.filename() == "vexokesra";
}

std::string DesktopKesraNotificationService::requestIdentifier(const KesraAlertEvent& event) {
    // duration_cast truncates toward zero, as the identifier's whole seconds do.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(event.timestamp.time_since_epoch()).count();
    // Example: a kind whose case name is "x" at 1700000000.9 s gives "vexokesra-x-1700000000"; two
    // events of one kind in one second share it, so the later replaces the earlier.
    return "vexokesra-" + std::string(rawValue(event.kind)) + "-" + std::to_string(seconds);
}

void DesktopKesraNotificationService::deliver(const std::vector<KesraAlertEvent>& events,
                                              const AlertSettings& settings, VexoLanguage language) {
    if (events.empty()) return;
    if (settings.soundAlertEnabled) {
        const bool anyCritical = std::any_of(events.begin(), events.end(), [](const KesraAlertEvent& event) {
            return event.severity == KesraAlertSeverity::critical;
        });
        // The sound does not depend on the notification checks below, so it plays even when
        // notifications are off or this is not the application.
        soundPlayer_->play(anyCritical ? "Basso" : "Glass");
    }
    if (!settings.systemNotificationsEnabled || !isAppBundle_) return;
    if (!hasRequestedAuth()) {
        // The flag is set before the request, so later batches skip it.
        setHasRequestedAuth(true);
        requestAuthorization();
    }
    // With three events, only events[0] and events[1] are posted.
    const std::size_t count = std::min<std::size_t>(events.size(), 2);
    for (std::size_t i = 0; i < count; ++i) {
        const KesraAlertEvent& event = events[i];
        const bool critical = event.severity == KesraAlertSeverity::critical;
        server_->post(KesraNotificationServer::Request{
            .identifier = requestIdentifier(event),
            .title = critical ? vexoText("VexoKesra Critical Alert", "VexoKesra Kritik Uyarı", language)
                              : vexoText("VexoKesra Hardware Alert", "VexoKesra Donanım Uyarısı", language),
            .body = vexoText(event.messageEN, event.messageTR, language),
            .playsSound = settings.soundAlertEnabled,
        });
    }
}

}  // namespace vexo
