#pragma once

#include <vector>

#include "VexoKesraCore/Models/AlertSettings.hpp"
#include "VexoKesraCore/Models/KesraAlertEvent.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"

namespace vexo {

/// Plays the alert sounds and posts the desktop notifications for alert events. The view model
/// owns one; the desktop service comes with the application shell, tests use
/// FakeKesraNotificationService.
class KesraNotificationService {
public:
    virtual ~KesraNotificationService();

    /// Whether the program runs as an installed application that may post notifications.
    virtual bool isAppBundle() const = 0;
    /// Asks the desktop once for permission to show alerts and play sounds; the answer is not waited for.
    virtual void requestAuthorization() = 0;
    /// Sound and notifications for new events, as `settings` allow; nothing for an empty list.
    virtual void deliver(const std::vector<KesraAlertEvent>& events, const AlertSettings& settings,
                         VexoLanguage language) = 0;

    bool hasRequestedAuth() const { return hasRequestedAuth_; }
    void setHasRequestedAuth(bool requested) { hasRequestedAuth_ = requested; }

private:
    bool hasRequestedAuth_ = false;
};

}  // namespace vexo
