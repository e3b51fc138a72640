#pragma once

#include <vector>

#include "Platform/NetworkInterfaceSource/NetworkInterfaceSource.hpp"

namespace vexo::platform {

/// Scripted interface list for tests: each call answers `next` (no value = the list cannot be
/// read) and counts the call.
class FakeNetworkInterfaceSource : public NetworkInterfaceSource {
public:
    std::optional<std::vector<Entry>> list(bool withLinkCounters) override;

    std::optional<std::vector<Entry>> next = std::vector<Entry>{};
    int calls = 0;
    bool lastWithLinkCounters = false;
};

}  // namespace vexo::platform
