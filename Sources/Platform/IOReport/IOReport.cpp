/*
 * Holds the backend-independent helpers: joining channel sets and turning two raw samples into the
 * change between them. The delta pairs readings with channels by position, so both samples must
 * come from the same subscription in the same order.
 */
#include "Platform/IOReport/IOReport.hpp"

namespace vexo::platform {

void IOReport::mergeChannels(ChannelSet& destination, const ChannelSet& source) {
    destination.insert(destination.end(), source.begin(), source.end());
}

std::optional<IOReport::Sample> IOReport::createSamplesDelta(const ChannelSet& subscribed, const Sample& earlier,
                                                             const Sample& later) {
    const auto count = subscribed.size();
    // A sample whose reading count differs from the channel count cannot be paired with the
    // channels, so the whole delta is none.
    if (earlier.readings.size() != count || later.readings.size() != count) return std::nullopt;
    Sample delta;
    delta.readings.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Reading& a = earlier.readings[i];
        const Reading& b = later.readings[i];
        Reading& d = delta.readings[i];
        // A channel missing from either sample, or whose state count changed, stays not present in
        // the delta.
        if (!a.present || !b.present || a.residencies.size() != b.residencies.size()) continue;
        d.present = true;
        const auto range = subscribed[i].wrapRange;
        // With wrap range 1000, earlier 900 and later 50, the delta is (1000 - 900) + 50 = 150.
        // With no range, or an earlier value above it, the plain negative difference is kept.
        if (b.value < a.value && range > 0 && a.value <= range) {
            d.value = (range - a.value) + b.value;
        } else {
            d.value = b.value - a.value;
        }
        d.residencies.resize(a.residencies.size());
        for (std::size_t s = 0; s < a.residencies.size(); ++s) {
            const auto diff = b.residencies[s] - a.residencies[s];
            // A residency that went backwards is clamped to 0.
            d.residencies[s] = diff > 0 ? diff : 0;
        }
    }
    return delta;
}

}  // namespace vexo::platform
