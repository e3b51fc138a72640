#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vexo::platform {

/// The automatic mode each fan had before the tool first put it under manual control, so that
/// handing it back restores the driver's own mode (drivers use 2, 3, 5… for their automatic
/// modes) even from another run of the tool.
///
/// One file per fan control in a folder only its owner can enter (by default
/// `<root>/run/vexokesra/fan-modes`, on the tmpfs that a reboot clears, where only root can
/// create it). The first writer of a fan's file wins; a file that is missing, not the owner's,
/// or does not hold a mode counts as no record.
class FanModeRecord {
public:
    explicit FanModeRecord(std::filesystem::path folder);

    /// The folder under a backend's root.
    static std::filesystem::path folderUnder(const std::filesystem::path& root);

    /// Keeps `mode` for `control` (a `pwm*_enable` path) unless a mode is kept already.
    /// Only automatic modes (2 and above) are kept. False when nothing could be kept.
    bool remember(std::string_view control, std::int64_t mode) const;
    /// The kept automatic mode of `control`.
    std::optional<std::int64_t> recalled(std::string_view control) const;
    /// Drops the kept mode once the fan is back in it.
    void forget(std::string_view control) const;

private:
    std::filesystem::path fileFor(std::string_view control) const;

    std::filesystem::path folder_;
};

}  // namespace vexo::platform
