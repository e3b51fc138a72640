#pragma once

#include "Platform/WiFiClient/WiFiClient.hpp"

namespace vexo::platform {

/// Scripted Wi-Fi client for tests: answers `next` and counts the calls.
class FakeWiFiClient : public WiFiClient {
public:
    std::optional<Interface> defaultInterface() override;

    std::optional<Interface> next;
    int calls = 0;
};

}  // namespace vexo::platform
