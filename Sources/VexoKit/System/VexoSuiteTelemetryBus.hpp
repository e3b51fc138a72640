#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "Platform/DistributedNotificationCenter/LinuxDistributedNotificationCenter.hpp"
#include "Platform/MachineFacts/MachineFacts.hpp"
#include "Platform/VirtualMemoryStatistics/VirtualMemoryStatistics.hpp"
#include "VexoKit/System/VexoDeckLiveStatus.hpp"
#include "VexoKit/System/VexoFaderLiveStatus.hpp"
#include "VexoKit/System/VexoHaltLiveStatus.hpp"
#include "VexoKit/System/VexoHushLiveStatus.hpp"
#include "VexoKit/System/VexoKesraLiveStatus.hpp"
#include "VexoKit/System/VexoLiveActivityTile.hpp"
#include "VexoKit/System/VexoMeloLiveStatus.hpp"
#include "VexoKit/System/VexoMemraLiveStatus.hpp"
#include "VexoKit/System/VexoScreenRect.hpp"
#include "VexoKit/System/VexoSuiteApp.hpp"
#include "VexoKit/System/VexoVirtualMemorySummary.hpp"

namespace vexo {

/// The suite's live state: one status file per publishing application (`<name>-live.json`) and
/// one tile per application (`LiveTiles/<name>.json`) in the shared folder, read back only while
/// fresh and while the sender lives, plus the update and dock-hover notifications and the
/// virtual-memory summary. Files of other processes are read only when they are regular files of
/// the user's own. A status or tile is announced only after its file was written.
class VexoSuiteTelemetryBus {
public:
    static constexpr const char* telemetryUpdatedNotification = "com.morvane.suite.telemetryUpdated";
    static constexpr const char* hushDockHoverNotification = "com.morvane.suite.hushDockHover";
    /// The age limit of VexoMemra's status in the virtual-memory summary.
    static constexpr double summaryStatusMaxAgeSeconds = 18;
    /// A status or tile file larger than this is not read (no record is that large).
    static constexpr std::size_t maxFileBytes = std::size_t{1} << 20;

    /// Hands a call to the main thread.
    using MainThread = std::function<void(std::function<void()>)>;
    using Observation = platform::DistributedNotificationCenter::Observation;

    /// Total and available bytes of a mounted volume.
    struct VolumeCapacity {
        std::int64_t totalBytes = 0;
        std::int64_t availableBytes = 0;
    };

    /// Where the summary's system figures come from.
    struct SystemMemory {
        const platform::MachineFacts* machine = nullptr;
        platform::VirtualMemoryStatistics* statistics = nullptr;
        /// The user's caches (VexoMemra keeps its pools in `VexoMemra/Pools` there).
        std::filesystem::path cachesDirectory;
        /// The user's Application Support (VexoMemra's `VexoMemra/config.json`).
        std::filesystem::path applicationSupportDirectory;
        /// Where pool disk images are mounted, each under its name.
        std::filesystem::path volumesRoot;
        /// A volume's capacity; no value when it can't be read.
        std::function<std::optional<VolumeCapacity>(const std::filesystem::path&)> volumeCapacity;

        /// This machine: /proc, the user's folders, "/Volumes" and statvfs.
        static SystemMemory live();
    };

    /// `baseDirectory` absent: `<Application Support>/Morvane/SuiteTelemetry`. Observers' handlers
    /// run through `mainThread` (none: at once, on the notification's delivery thread).
    explicit VexoSuiteTelemetryBus(std::optional<std::filesystem::path> baseDirectory = std::nullopt,
                                   platform::DistributedNotificationCenter& notifications =
                                       platform::LinuxDistributedNotificationCenter::session(),
                                   MainThread mainThread = {}, SystemMemory system = SystemMemory::live());

    /// The process-wide bus.
    static VexoSuiteTelemetryBus& shared();

    const std::filesystem::path& baseDirectory() const { return baseDirectory_; }
    /// `<base>/<lower-cased name>-live.json`.
    std::filesystem::path statusFile(VexoSuiteApp app) const;
    /// `<base>/LiveTiles/<lower-cased name>.json`.
    std::filesystem::path tileFile(VexoSuiteApp app) const;

    void publishMemraStatus(const VexoMemraLiveStatus& status, bool notifyPeers) const;
    /// The write's error (empty when it was written), for the publisher to tell.
    std::error_code publishKesraStatus(const VexoKesraLiveStatus& status) const;
    void publishHaltStatus(const VexoHaltLiveStatus& status) const;
    void publishFaderStatus(const VexoFaderLiveStatus& status, bool notifyPeers) const;
    void publishMeloStatus(const VexoMeloLiveStatus& status, bool notifyPeers) const;
    void publishHushStatus(const VexoHushLiveStatus& status, bool notifyPeers) const;
    void publishDeckStatus(const VexoDeckLiveStatus& status, bool notifyPeers) const;

    std::optional<VexoMemraLiveStatus> readMemraStatus(Date now, double maxAgeSeconds) const;
    std::optional<VexoKesraLiveStatus> readKesraStatus(Date now, double maxAgeSeconds) const;
    std::optional<VexoHaltLiveStatus> readHaltStatus(Date now, double maxAgeSeconds) const;
    std::optional<VexoFaderLiveStatus> readFaderStatus(Date now, double maxAgeSeconds) const;
    std::optional<VexoMeloLiveStatus> readMeloStatus(Date now, double maxAgeSeconds) const;
    std::optional<VexoHushLiveStatus> readHushStatus(Date now, double maxAgeSeconds) const;
    std::optional<VexoDeckLiveStatus> readDeckStatus(Date now, double maxAgeSeconds) const;

    /// Deletes the status file of one of the seven publishers; any other application: nothing.
    /// Only a regular file of this user's is deleted: a folder, a symbolic link or another owner's
    /// file at its path stays as it is.
    void clearStatus(VexoSuiteApp app) const;

    void publishLiveTile(const VexoLiveActivityTile& tile, bool notifyPeers) const;
    /// Deletes the application's tile, under the same rule as `clearStatus`.
    void clearLiveTile(VexoSuiteApp app) const;
    /// The fresh tiles, higher priority first, then newest first.
    std::vector<VexoLiveActivityTile> readLiveTiles(Date now, double maxAgeSeconds) const;

    [[nodiscard]] Observation observeTelemetryUpdates(std::function<void()> handler) const;
    /// Posts the hover target, or "none".
    void postHushDockHoverTarget(const std::optional<std::string>& target) const;
    /// The handler receives "mini" or "studio", and nothing for anything else.
    [[nodiscard]] Observation observeHushDockHover(
        std::function<void(const std::optional<std::string>&)> handler) const;

    /// "mini" or "studio" when the dragged frame's centre lies in that target or covers at
    /// least 22 % of its own area there (mini tested first); targets or frames of 1 point or
    /// less across are ignored.
    static std::optional<std::string> detectDockDropTarget(const VexoScreenRect& dragged,
                                                           const std::optional<VexoScreenRect>& mini,
                                                           const std::optional<VexoScreenRect>& studio);
    static bool isPIDAlive(std::int32_t pid);

    /// From a fresh VexoMemra status (18 s), else from the system and the pool scan.
    VexoVirtualMemorySummary readVirtualMemorySummary(Date now) const;
    /// The same from VexoMemra's status as the caller has just read it (fresh within 18 s, or
    /// none), so a sample reads that file once.
    VexoVirtualMemorySummary readVirtualMemorySummary(const std::optional<VexoMemraLiveStatus>& memraStatus) const;
    /// The same with the system figures of `systemMemory`, a reading of the virtual-memory
    /// statistics the caller has just taken (a sample's own), so the kernel's figures are read
    /// once for both.
    VexoVirtualMemorySummary readVirtualMemorySummary(
        const std::optional<VexoMemraLiveStatus>& memraStatus,
        const platform::VirtualMemoryStatistics::Reading& systemMemory) const;

private:
    template <class T>
    std::error_code publish(const T& record, VexoSuiteApp app, bool notifyPeers) const;
    template <class T>
    std::optional<T> read(VexoSuiteApp app, Date now, double maxAgeSeconds) const;

    std::filesystem::path baseDirectory_;
    platform::DistributedNotificationCenter& notifications_;
    MainThread mainThread_;
    SystemMemory system_;
};

}  // namespace vexo
