/*
 * Answers `next` unchanged on every call and records the call count and the last counters flag.
 */
#include "Platform/NetworkInterfaceSource/FakeNetworkInterfaceSource.hpp"

namespace vexo::platform {

std::optional<std::vector<NetworkInterfaceSource::Entry>> FakeNetworkInterfaceSource::list(bool withLinkCounters) {
    ++calls;
    lastWithLinkCounters = withLinkCounters;
    return next;
}

}  // namespace vexo::platform
