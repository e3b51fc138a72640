#pragma once

#include <mutex>
#include <optional>
#include <vector>

#include "Platform/HIDTemperatureServices/HIDTemperatureServices.hpp"

namespace vexo::platform {

/// Scripted HID temperature services for tests.
class FakeHIDTemperatureServices : public HIDTemperatureServices {
public:
    /// When false, creating the client fails.
    void setLoadable(bool loadable);
    /// The answer of `copyServices` (absent: no list).
    void setServices(std::optional<std::vector<Service>> services);
    int createCount() const;
    int copyCount() const;

    bool createClient() override;
    std::optional<std::vector<Service>> copyServices() override;

private:
    mutable std::mutex mutex_;
    bool loadable_ = true;
    std::optional<std::vector<Service>> services_ = std::vector<Service>{};
    int creates_ = 0;
    int copies_ = 0;
};

}  // namespace vexo::platform
