/*
 * Test double for the notification service: it answers the app-bundle question with a fixed value,
 * counts authorization requests and keeps a copy of each delivery's events, settings and language
 * in call order.
 */
#pragma once

#include <cstddef>
#include <vector>

#include "VexoKesraApp/ViewModels/KesraNotificationService.hpp"

namespace vexo {

/// Records what the view model asks of its notification service.
class FakeKesraNotificationService final : public KesraNotificationService {
public:
    struct Delivery {
        std::vector<KesraAlertEvent> events;
        AlertSettings settings;
        VexoLanguage language = VexoLanguage::en;
    };

    // Defaults to behaving as an app bundle; pass false to exercise the non-bundle path.
    explicit FakeKesraNotificationService(bool appBundle = true) : appBundle_(appBundle) {}

    bool isAppBundle() const override { return appBundle_; }
    void requestAuthorization() override { ++authorizationRequests; }
    void deliver(const std::vector<KesraAlertEvent>& events, const AlertSettings& settings,
                 VexoLanguage language) override {
        // Stores copies, so later changes to the caller's vectors do not alter the record.
        deliveries.push_back(Delivery{events, settings, language});
    }

    std::size_t authorizationRequests = 0;
    std::vector<Delivery> deliveries;

private:
    bool appBundle_;
};

}  // namespace vexo
