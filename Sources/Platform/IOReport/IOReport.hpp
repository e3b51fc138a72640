#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexo::platform {

/// The system's performance-counter reports: channels in groups (and subgroups), subscribed once
/// and sampled as a whole; two samples give a delta over the interval between them.
///
/// Channels come in two formats: simple integer counters (`kFormatSimple`, with a unit label such
/// as "uJ") and state channels (`kFormatState`), which count the time spent in each of their
/// states. Only ratios of state residencies carry meaning.
class IOReport {
public:
    static constexpr std::int32_t kFormatSimple = 1;
    static constexpr std::int32_t kFormatState = 2;

    struct State {
        std::string name;
        std::int64_t tag = 0;  ///< the backend's own handle for the state
    };
    struct Channel {
        std::string group;
        std::string subgroup;
        std::string name;
        std::string unit;
        std::int32_t format = 0;
        std::vector<State> states;
        std::int64_t wrapRange = 0;  ///< a simple counter wraps to 0 at this value; 0: it never wraps
        std::string source;          ///< the backend's own handle for the channel
    };
    using ChannelSet = std::vector<Channel>;

    /// One channel's figures in a sample: the counter of a simple channel, one residency per state
    /// of a state channel. A channel that could not be read in this sample is not present.
    struct Reading {
        bool present = false;
        std::int64_t value = 0;
        std::vector<std::int64_t> residencies;
    };
    /// A sample of a subscription: one reading per subscribed channel, in subscription order.
    struct Sample {
        std::vector<Reading> readings;
    };

    virtual ~IOReport() = default;

    /// Makes the report source usable; false when this machine has none.
    virtual bool open() = 0;
    /// The channels of a group (and subgroup, when given); none when the group does not exist.
    virtual std::optional<ChannelSet> copyChannelsInGroup(std::string_view group,
                                                          std::optional<std::string_view> subgroup) = 0;
    /// Subscribes to the channels; answers the subscribed channel set, or none when refused.
    virtual std::optional<ChannelSet> createSubscription(const ChannelSet& channels) = 0;
    /// A raw sample of the subscribed channels; none when it cannot be taken.
    virtual std::optional<Sample> createSamples(const ChannelSet& subscribed) = 0;

    /// Appends the channels of `source` to `destination`.
    static void mergeChannels(ChannelSet& destination, const ChannelSet& source);
    /// The change from `earlier` to `later`; none when the samples do not belong to `subscribed`.
    /// A channel missing from either sample is missing from the delta; a simple counter that went
    /// down past its wrap range is taken as wrapped once.
    static std::optional<Sample> createSamplesDelta(const ChannelSet& subscribed, const Sample& earlier,
                                                    const Sample& later);
};

}  // namespace vexo::platform
