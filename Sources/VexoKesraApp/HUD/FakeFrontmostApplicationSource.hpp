#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "VexoKesraApp/HUD/FrontmostApplicationSource.hpp"

namespace vexo {

/// A frontmost application a test scripts; `activate` brings one to the front and reports it
/// while observed.
class FakeFrontmostApplicationSource final : public FrontmostApplicationSource {
public:
    std::optional<Application> frontmostApplication() override { return frontmost; }
    void startObserving(std::function<void(const Application&)> activated) override {
        ++starts;
        onActivated = std::move(activated);
    }
    void stopObserving() override {
        ++stops;
        onActivated = nullptr;
    }

    void activate(Application application) {
        frontmost = application;
        if (onActivated) onActivated(application);
    }
    bool isObserved() const { return static_cast<bool>(onActivated); }

    std::optional<Application> frontmost;
    std::function<void(const Application&)> onActivated;
    int starts = 0;
    int stops = 0;
};

}  // namespace vexo
