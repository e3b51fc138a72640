#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Platform/DistributedNotificationCenter/DistributedNotificationCenter.hpp"

namespace vexo::platform {

/// Distributed notifications as D-Bus signals on the session bus: object path
/// `/com/morvane/DistributedNotification`, interface `com.morvane.DistributedNotification`,
/// signal `Posted(s name, s object)`. Posting uses one kept connection; each observer has its
/// own connection, a match on the signal and the name, and its own delivery thread. Without a
/// session bus (or a build without sd-bus) posting does nothing and observers never fire.
class LinuxDistributedNotificationCenter : public DistributedNotificationCenter {
public:
    static constexpr const char* objectPath = "/com/morvane/DistributedNotification";
    static constexpr const char* interfaceName = "com.morvane.DistributedNotification";
    static constexpr const char* signalName = "Posted";

    /// `busAddress` selects a bus by address; none means the user's session bus.
    explicit LinuxDistributedNotificationCenter(std::optional<std::string> busAddress = std::nullopt);
    ~LinuxDistributedNotificationCenter() override;

    /// The center of the user's session bus.
    static LinuxDistributedNotificationCenter& session();

    void post(const std::string& name, const std::string& object) override;
    [[nodiscard]] Observation addObserver(const std::string& name, Handler handler) override;

    /// The bus match rule for the notifications called `name`.
    static std::string matchRule(const std::string& name);

private:
    struct Poster;

    std::optional<std::string> busAddress_;
    std::mutex postMutex_;
    std::unique_ptr<Poster> poster_;
};

}  // namespace vexo::platform
