/*
 * Plays back the scripted fields: group lookups and subscriptions answer from the configured map
 * and flag, and each sample call consumes the front of the samples queue. openCalls and
 * sampleCalls count calls so tests can check how often the code under test opened or sampled.
 */
#include "Platform/IOReport/FakeIOReport.hpp"

namespace vexo::platform {

bool FakeIOReport::open() {
    ++openCalls;
    return opens;
}

std::optional<IOReport::ChannelSet> FakeIOReport::copyChannelsInGroup(std::string_view group,
                                                                      std::optional<std::string_view> subgroup) {
    // A missing subgroup is looked up as "", so a group scripted with subgroup "" answers both a
    // missing and an empty subgroup.
    const auto it = groups.find({std::string(group), std::string(subgroup.value_or(""))});
    if (it == groups.end()) return std::nullopt;
    return it->second;
}

std::optional<IOReport::ChannelSet> FakeIOReport::createSubscription(const ChannelSet& channels) {
    if (refusesSubscription) return std::nullopt;
    // The subscription echoes the requested channels unchanged.
    return channels;
}

std::optional<IOReport::Sample> FakeIOReport::createSamples(const ChannelSet&) {
    ++sampleCalls;
    if (samples.empty()) return std::nullopt;
    // A scripted none is consumed too, so the next call moves on to the following entry.
    if (!samples.front()) {
        samples.pop_front();
        return std::nullopt;
    }
    Sample next = std::move(*samples.front());
    samples.pop_front();
    return next;
}

}  // namespace vexo::platform
