/*
 * Lists the visible mounted volumes by walking /proc/self/mountinfo under the root directory, one
 * line per mount. Labels are gathered first from the by-label symlinks and matched to each
 * block-device mount by device name. The internal flag comes from the sysfs block tree, and
 * capacities come from the injected stat function, which is statvfs by default. Only the first
 * kept mount of each major:minor device is listed. Mounts of a folder rather than a file-system
 * root are dropped, and fields are unescaped before use.
 */
#include "Platform/MountedVolumes/LinuxMountedVolumes.hpp"

#include <sys/statvfs.h>

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>

#include "VexoKit/Text/UTF8Decoder.hpp"

namespace vexo::platform {

namespace {

// Upper bound for byte figures, so every capacity fits the signed fields of Capacity.
constexpr auto kMaxBytes = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());

// File-system types listed as network volumes even though their source is not a /dev path.
constexpr std::array networkTypes{
    std::string_view("nfs"),   std::string_view("nfs4"),       std::string_view("cifs"),
    std::string_view("smb3"),  std::string_view("smbfs"),      std::string_view("9p"),
    std::string_view("ceph"),  std::string_view("glusterfs"),  std::string_view("afs"),
    std::string_view("davfs"), std::string_view("fuse.sshfs"), std::string_view("fuse.rclone"),
    std::string_view("ncpfs")};

// Read-only image types that stay hidden even when mounted from a /dev block device such as a loop
// device.
constexpr std::array imageTypes{std::string_view("squashfs"), std::string_view("iso9660"), std::string_view("udf"),
                                std::string_view("erofs")};

template <size_t N>
bool contains(const std::array<std::string_view, N>& list, std::string_view value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Splits on blanks and skips runs of them, so "a  b" gives ["a", "b"] with no empty fields.
std::vector<std::string_view> splitSpaces(std::string_view line) {
    std::vector<std::string_view> out;
    size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && line[pos] == ' ') ++pos;
        if (pos >= line.size()) break;
        const size_t end = line.find(' ', pos);
        out.push_back(line.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
        pos = end == std::string_view::npos ? line.size() : end;
    }
    return out;
}

/// udev writes unsafe characters of a label as "\xNN".
std::string decodeLabel(std::string_view name) {
    const auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        // Needs a backslash, 'x' and two hex digits, so "My\x20Disk" becomes "My Disk"; an
        // incomplete escape is copied as it stands.
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' && hex(name[i + 2]) >= 0 &&
            hex(name[i + 3]) >= 0) {
            out.push_back(static_cast<char>(hex(name[i + 2]) * 16 + hex(name[i + 3])));
            i += 3;
            continue;
        }
        out.push_back(name[i]);
    }
    return out;
}

}  // namespace

// An empty stat function falls back to the real statvfs through statPath.
LinuxMountedVolumes::LinuxMountedVolumes(SysRoot root, StatFunction stat)
    : root_(std::move(root)), stat_(stat ? std::move(stat) : StatFunction(&LinuxMountedVolumes::statPath)) {}

std::optional<LinuxMountedVolumes::Capacity> LinuxMountedVolumes::statPath(const std::string& path) {
    struct statvfs info {};
    if (::statvfs(path.c_str(), &info) != 0) return std::nullopt;
    // The fragment size is the unit of f_blocks; a file system that reports zero there falls back
    // to the block size.
    return capacity(info.f_frsize ? info.f_frsize : info.f_bsize, info.f_blocks, info.f_bfree, info.f_bavail);
}

LinuxMountedVolumes::Capacity LinuxMountedVolumes::capacity(std::uint64_t fragmentSize, std::uint64_t blocks,
                                                            std::uint64_t freeBlocks, std::uint64_t availableBlocks) {
    const auto bytes = [fragmentSize](std::uint64_t count) {
        std::uint64_t product = 0;
        // An overflow, or a product beyond the int64 maximum, is clamped to kMaxBytes rather than
        // wrapping.
        if (__builtin_mul_overflow(count, fragmentSize, &product) || product > kMaxBytes) product = kMaxBytes;
        return static_cast<std::int64_t>(product);
    };
    // The reserve is the free space users can't have; a file system that reports more available
    // than free blocks keeps none.
    const std::uint64_t reserved = freeBlocks > availableBlocks ? freeBlocks - availableBlocks : 0;
    // With fragment size 4096, 1000 blocks, 300 free and 250 available: total is 4096000,
    // available is 1024000, and reserved is 50 × 4096 = 204800.
    return Capacity{bytes(blocks), bytes(availableBlocks), bytes(reserved)};
}

std::string LinuxMountedVolumes::unescape(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    const auto isOctal = [](char c) { return c >= '0' && c <= '7'; };
    for (size_t i = 0; i < field.size(); ++i) {
        // Only a backslash followed by three octal digits is decoded, so "\040" is 4·8 + 0 = 32, a
        // blank; anything else is copied.
        if (field[i] == '\\' && i + 3 < field.size() && isOctal(field[i + 1]) && isOctal(field[i + 2]) &&
            isOctal(field[i + 3])) {
            out.push_back(
                static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0')));
            i += 3;
            continue;
        }
        out.push_back(field[i]);
    }
    return out;
}

std::optional<bool> LinuxMountedVolumes::isInternalDevice(const std::string& majorMinor) const {
    // /sys/dev/block/M:m points at the partition or the disk; the disk's "removable" flag and
    // a USB parent decide. A partition's own folder has no "removable", its parent does.
    auto target = root_.readLink("/sys/dev/block/" + majorMinor);
    // With no sysfs entry for the device, the internal flag stays unknown.
    if (!target) return std::nullopt;
    // Any device whose sysfs path runs through a USB node counts as external, whatever its
    // removable flag says.
    if (target->find("/usb") != std::string::npos) return false;
    const std::string base = "/sys/dev/block/" + majorMinor;
    auto removable = root_.readInt64(base + "/removable");
    if (!removable) removable = root_.readInt64(base + "/../removable");
    if (!removable) return std::nullopt;
    // A removable value of 0 means internal; any other value means external.
    return *removable == 0;
}

std::vector<MountedVolume> LinuxMountedVolumes::mountedVolumes() {
    std::vector<MountedVolume> out;
    // Without mountinfo the result is empty, not an error.
    auto text = root_.readText("/proc/self/mountinfo");
    if (!text) return out;

    // Labels: /dev/disk/by-label/<label> -> ../../sdXN
    std::vector<std::pair<std::string, std::string>> labels;  // device name, label
    for (const auto& label : root_.list("/dev/disk/by-label")) {
        if (auto target = root_.readLink("/dev/disk/by-label/" + label)) {
            // A target such as "../../sda1" reduces to "sda1", the form matched against mount
            // sources below.
            const auto slash = target->find_last_of('/');
            labels.emplace_back(slash == std::string::npos ? *target : target->substr(slash + 1),
                                UTF8Decoder::decodeReplacing(decodeLabel(label)));
        }
    }

    std::vector<std::string> seenDevices;
    std::string_view rest(*text);
    while (!rest.empty()) {
        const auto eol = rest.find('\n');
        const std::string_view line = rest.substr(0, eol);
        // A last line without a line break is still parsed; a blank line yields no fields and
        // fails the check below.
        rest = eol == std::string_view::npos ? std::string_view{} : rest.substr(eol + 1);

        // id parent major:minor root mountPoint options [optional…] - fsType source superOptions
        const auto fields = splitSpaces(line);
        const auto dash = std::find(fields.begin(), fields.end(), std::string_view("-"));
        // Needs the six fixed fields, a lone dash, and the type and source after it; any other
        // line is skipped.
        if (fields.size() < 6 || dash == fields.end() || fields.end() - dash < 3) continue;
        const std::string majorMinor(fields[2]);
        const std::string_view fsRoot = fields[3];
        const std::string mountPoint = unescape(fields[4]);
        const std::string_view fsType = dash[1];
        const std::string source = unescape(dash[2]);

        const bool network = contains(networkTypes, fsType);
        const bool onBlockDevice = source.rfind("/dev/", 0) == 0;
        // Keeps network mounts and block-device mounts that are not images; tmpfs, proc and other
        // mounts with a non-/dev source are hidden.
        if (!network && (!onBlockDevice || contains(imageTypes, fsType))) continue;
        if (fsRoot != "/") continue;  // a bind mount of a folder
        // Only the first kept mount of each major:minor is listed, so later mounts of the same
        // file system are hidden.
        if (std::find(seenDevices.begin(), seenDevices.end(), majorMinor) != seenDevices.end()) continue;
        seenDevices.push_back(majorMinor);

        MountedVolume volume;
        // The path is text for the user; statvfs below takes the mount point's own bytes.
        volume.path = UTF8Decoder::decodeReplacing(mountPoint);
        volume.isLocal = !network;
        if (onBlockDevice) {
            // The source's basename, e.g. "/dev/sda1" becomes "sda1"; if several labels point at
            // one device, the last one wins.
            const std::string device = source.substr(source.find_last_of('/') + 1);
            for (const auto& [dev, label] : labels) {
                if (dev == device) volume.name = label;
            }
            volume.isInternal = isInternalDevice(majorMinor);
        }
        // Linux has no volume name apart from a label: an unlabelled volume goes by its mount
        // point ("/", "/home"), as file managers and df show it.
        if (!volume.name) volume.name = volume.path;
        // The stat function gets the unescaped raw mount point, not the UTF-8 display path, so
        // non-UTF-8 names still resolve.
        if (auto capacity = stat_(mountPoint)) {
            volume.totalCapacity = capacity->totalBytes;
            volume.availableCapacity = capacity->availableBytes;
            volume.reservedCapacity = capacity->reservedBytes;
        } else {
            // A failed stat keeps the volume in the list, but with no capacities.
            volume.readable = false;
        }
        out.push_back(std::move(volume));
    }
    return out;
}

}  // namespace vexo::platform
