/*
 * Each defaultInterface call increments calls and answers next unchanged.
 */
#include "Platform/WiFiClient/FakeWiFiClient.hpp"

namespace vexo::platform {

std::optional<WiFiClient::Interface> FakeWiFiClient::defaultInterface() {
    ++calls;
    return next;
}

}  // namespace vexo::platform
