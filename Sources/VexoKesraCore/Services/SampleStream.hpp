#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "VexoKesraCore/Models/HardwareProfile.hpp"
#include "VexoKesraCore/Models/SystemKesraSnapshot.hpp"

namespace vexo {

/// The one stream of samples of a machine: its hardware profile and the latest snapshot, handed
/// to every subscriber as it is published. The tool's watch and dashboard loops publish into it
/// and print from it; history, alerts, the LAN server and the view model subscribe to it the
/// same way (the view model from its own thread, posting to its main queue). No Qt.
///
/// Subscribers run on the publishing thread, in the order they subscribed, with no lock held,
/// so a subscriber may publish, subscribe or unsubscribe itself.
class SampleStream {
public:
    using Subscriber = std::function<void(const HardwareProfile& profile, const SystemKesraSnapshot& snapshot)>;
    using SubscriptionID = std::uint64_t;

    explicit SampleStream(HardwareProfile profile);

    SampleStream(const SampleStream&) = delete;
    SampleStream& operator=(const SampleStream&) = delete;

    const HardwareProfile& profile() const { return profile_; }

    /// Hands `subscriber` every snapshot published from now on; the identifier ends that.
    SubscriptionID subscribe(Subscriber subscriber);
    /// No further snapshots for that subscriber; an unknown identifier is ignored.
    void unsubscribe(SubscriptionID id);

    /// Keeps `snapshot` as the latest and hands it to every subscriber.
    void publish(SystemKesraSnapshot snapshot);

    /// The latest snapshot published; empty before the first.
    std::shared_ptr<const SystemKesraSnapshot> latest() const;

private:
    const HardwareProfile profile_;
    mutable std::mutex lock_;
    std::shared_ptr<const SystemKesraSnapshot> latest_;
    std::vector<std::pair<SubscriptionID, std::shared_ptr<const Subscriber>>> subscribers_;
    SubscriptionID nextID_ = 1;
};

}  // namespace vexo
