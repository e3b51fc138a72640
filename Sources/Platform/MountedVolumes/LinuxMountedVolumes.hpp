#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/MountedVolumes/MountedVolumes.hpp"
#include "Platform/Support/SysRoot.hpp"

namespace vexo::platform {

/// Linux: /proc/self/mountinfo. Visible volumes are file systems on a block device and
/// network file systems; pseudo and memory file systems (proc, sysfs, tmpfs, cgroup,
/// overlay…), read-only images (squashfs, iso9660 on loop) and second mounts of a file
/// system already listed (bind mounts) are hidden. Network file systems are listed as not
/// local. Capacities come from statvfs as df reads them (blocks × fragment size; available
/// space is what an unprivileged user may use, the reserve the free space beyond it); the
/// name is the file system's label from /dev/disk/by-label when there is one, else the mount
/// point; a volume is internal unless its disk is removable or hangs on USB. Paths and names
/// are given as valid UTF-8 (malformed bytes replaced), so a path is for showing, not for
/// opening.
class LinuxMountedVolumes final : public MountedVolumes {
public:
    struct Capacity {
        std::int64_t totalBytes = 0;
        std::int64_t availableBytes = 0;
        /// Free space only the superuser may use (none where more is available than free).
        std::int64_t reservedBytes = 0;
    };
    /// statvfs of a mount path; injectable so tests can run on fixture trees.
    using StatFunction = std::function<std::optional<Capacity>(const std::string& path)>;

    explicit LinuxMountedVolumes(SysRoot root = SysRoot{}, StatFunction stat = {});
    std::vector<MountedVolume> mountedVolumes() override;

    /// statvfs(2) of a real path.
    static std::optional<Capacity> statPath(const std::string& path);
    /// The capacity for statvfs figures (fragment size, blocks, free blocks, blocks available
    /// to unprivileged users), read as df reads them.
    static Capacity capacity(std::uint64_t fragmentSize, std::uint64_t blocks, std::uint64_t freeBlocks,
                             std::uint64_t availableBlocks);
    /// Undoes mountinfo's octal escapes ("\040" for a blank).
    static std::string unescape(std::string_view field);

private:
    std::optional<bool> isInternalDevice(const std::string& majorMinor) const;

    SysRoot root_;
    StatFunction stat_;
};

}  // namespace vexo::platform
