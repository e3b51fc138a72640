#pragma once

#include <deque>
#include <map>
#include <string>
#include <utility>

#include "Platform/IOReport/IOReport.hpp"

namespace vexo::platform {

/// Scripted report source for tests: whether it opens, the channels of each group (subgroup "" for
/// none), whether the subscription is refused, and the raw samples to hand out in order (a
/// scripted "none" makes that call fail; once the script is used up every call fails).
class FakeIOReport final : public IOReport {
public:
    bool opens = true;
    bool refusesSubscription = false;
    std::map<std::pair<std::string, std::string>, ChannelSet> groups;
    std::deque<std::optional<Sample>> samples;

    int openCalls = 0;
    int sampleCalls = 0;

    bool open() override;
    std::optional<ChannelSet> copyChannelsInGroup(std::string_view group,
                                                  std::optional<std::string_view> subgroup) override;
    std::optional<ChannelSet> createSubscription(const ChannelSet& channels) override;
    std::optional<Sample> createSamples(const ChannelSet& subscribed) override;
};

}  // namespace vexo::platform
