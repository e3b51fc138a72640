/*
 * Lets suite applications share live state through small JSON files in a private telemetry folder,
 * with cross-process notifications to announce changes. A publisher encodes its record, writes it
 * atomically as its app's status or tile file, and may post the update notification. A reader
 * decodes a file only when FileContents::readOwned accepts it within the size limit, then keeps
 * the record only while the record's own isFresh says so. Observers receive notifications through
 * the optional main-thread hop. The bus also merges VexoMemra's status, or a scan of mounted pool
 * volumes, with kernel readings into one memory summary, and picks Hush dock targets from frame
 * geometry.
 */
#include "VexoKit/System/VexoSuiteTelemetryBus.hpp"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <set>

#include "Platform/MachineFacts/LinuxMachineFacts.hpp"
#include "Platform/VirtualMemoryStatistics/LinuxVirtualMemoryStatistics.hpp"
#include "VexoKit/System/VexoSuiteFreshness.hpp"
#include "VexoKit/System/VexoSuiteLimits.hpp"
#include "VexoKit/Utilities/AppDirectories.hpp"
#include "VexoKit/Utilities/AtomicFileWriter.hpp"
#include "VexoKit/Utilities/FileContents.hpp"
#include "VexoKit/Utilities/JSONText.hpp"

namespace vexo {
namespace {

namespace fs = std::filesystem;

/// The applications that publish a status file.
constexpr std::array publishers{VexoSuiteApp::vexoMemra, VexoSuiteApp::vexoKesra, VexoSuiteApp::vexoHalt,
                                VexoSuiteApp::vexoFader, VexoSuiteApp::vexoMelo,  VexoSuiteApp::vexoHush,
                                VexoSuiteApp::vexoDeck};

/// A record from a file of the user's own, decoded; nothing on any failure. A file beyond the
/// size limit is refused unread.
template <class T>
std::optional<T> decodeFile(const fs::path& file) {
    std::string text;
    // A truthy result from readOwned means the read failed. The file then counts as absent, just
    // like text that fails to parse or decode below.
    if (FileContents::readOwned(file, text, VexoSuiteTelemetryBus::maxFileBytes)) return std::nullopt;
    try {
        // Json::parse and fromJSON both throw on bad input, and the catch turns either into
        // nullopt, so one corrupt file never stops a reader.
        return fromJSON<T>(Json::parse(text));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

/// Removes the file a publisher wrote at `file`: only a regular file of this user's. Whatever else
/// stands there (a folder, a symbolic link, a file of another owner) stays, and nothing is
/// followed: unlink(2) neither follows a link in the last place nor removes a folder, so whatever
/// takes the path between the look and the removal is not harmed either.
void removeOwnFile(const fs::path& file) {
    struct stat info {};
    // lstat, unlike stat, describes a symbolic link itself rather than its target, so a link never
    // passes the regular-file test. The owner is compared with the effective user ID.
    if (::lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) return;
    ::unlink(file.c_str());
}

/// Statuses and tiles are rewritten with every sample and read only while fresh: a power cut that
/// loses the last one costs nothing, so they are not flushed to the disk.
constexpr auto liveFileDurability = AtomicFileWriter::Durability::unsynced;

/// The compact JSON of a record; nothing when it can't be encoded (a non-finite number).
template <class T>
std::optional<std::string> encodeRecord(const T& record) {
    try {
        return JSONText::dump(toJSON(record));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool isHidden(const fs::path& entry) {
    // Only the file name is tested, so a dotted parent folder does not hide the entries inside it.
    return entry.filename().string().starts_with(".");
}

std::string lowercased(std::string text) {
    // Only ASCII A–Z is mapped, byte by byte. The result therefore does not depend on the C
    // locale, UTF-8 bytes pass unchanged, and extensions such as .JSON or .SparseBundle match.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

/// The entries of a folder without hidden ones, in listing order; empty when it can't be listed.
std::vector<fs::path> visibleEntries(const fs::path& folder) {
    std::vector<fs::path> entries;
    std::error_code ec;
    // The error_code forms never throw. If the folder is missing or cannot be opened, ec is set at
    // construction and the body never runs; an error while advancing ends the loop and keeps the
    // entries gathered so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!isHidden(it->path())) entries.push_back(it->path());
    }
    return entries;
}

// The defaults describe a reading with nothing known: all sizes zero, swap taken as encrypted and
// pressure as normal.
struct KernelMemory {
    std::int64_t physicalTotal = 0;
    std::int64_t physicalUsed = 0;
    std::int64_t compressed = 0;
    std::int64_t swapTotal = 0;
    std::int64_t swapUsed = 0;
    bool swapEncrypted = true;
    std::string pressureLevel = "normal";
};

// Derives physical, compressed and swap figures from a platform reading. Every byte figure goes
// through the saturating helpers, so a huge page count caps at INT64_MAX instead of wrapping.
// Parts the reading lacks keep KernelMemory's defaults.
KernelMemory readKernelMemoryAndSwap(const VexoSuiteTelemetryBus::SystemMemory& system,
                                     const platform::VirtualMemoryStatistics::Reading& reading) {
    using L = VexoSuiteLimits;
    KernelMemory k;
    // product(x, 1) is used only to convert the unsigned size to int64, capped at INT64_MAX.
    if (system.machine) k.physicalTotal = L::product(system.machine->physicalMemoryBytes(), 1);
    // When the reading has no page size, 16384 bytes is assumed.
    const std::uint64_t pageSize = reading.pageSize.value_or(16384);
    if (const auto& s = reading.statistics) {
        // Purgeable pages are removed from the internal ones, floored at 0, so the unsigned
        // subtraction cannot wrap when purgeable exceeds internal.
        const auto appPages = s->internalPageCount > s->purgeableCount ? s->internalPageCount - s->purgeableCount : 0;
        k.compressed = L::product(s->compressorPageCount, pageSize);
        // Used memory is the app pages plus the wired pages plus the compressed bytes. For
        // example, 100000 app pages, 20000 wired and 5000 compressor pages at 16384 bytes give
        // 1638400000 + 327680000 + 81920000 = 2048000000 bytes.
        const auto used =
            L::sum(L::sum(L::product(appPages, pageSize), L::product(s->wireCount, pageSize)), k.compressed);
        // Used memory is capped at the physical total. With no machine facts the total stays 0, so
        // the used figure also becomes 0 even when statistics exist.
        k.physicalUsed = std::min(used, k.physicalTotal);
    }
    if (const auto& swap = reading.swap) {
        k.swapTotal = L::product(swap->totalBytes, 1);
        k.swapUsed = L::product(swap->usedBytes, 1);
        k.swapEncrypted = swap->encrypted;
    }
    const std::int32_t level = reading.pressureLevel.value_or(1);
    // A missing level counts as 1. Levels up to 1 are normal, 2 and 3 are warning, and 4 or more
    // is critical.
    k.pressureLevel = level > 3 ? "critical" : level > 1 ? "warning" : "normal";
    return k;
}

struct MountedPools {
    std::int64_t count = 0;
    std::int64_t capacity = 0;
    std::int64_t used = 0;
    std::vector<std::string> names;
};

/// VexoMemra's pool bundles (`*.sparsebundle` in its pool folders) whose volume is mounted under
/// the volumes root by the bundle's name.
MountedPools detectMountedVexoMemraSparseDisks(const VexoSuiteTelemetryBus::SystemMemory& system) {
    // The default pool folder under the caches directory is always scanned; a custom folder from
    // VexoMemra's settings is only added after it.
    std::vector<fs::path> folders{system.cachesDirectory / "VexoMemra" / "Pools"};
    std::error_code ec;
    // The settings file is consulted only when the application-support folder exists; a failed
    // existence check leaves just the default folder.
    if (fs::exists(system.applicationSupportDirectory, ec)) {
        std::string text;
        // As with readOwned, a truthy result means the read failed, and the custom folder is then
        // skipped.
        if (!FileContents::read(system.applicationSupportDirectory / "VexoMemra" / "config.json", text)) {
            try {
                const Json config = Json::parse(text);
                const auto custom = config.find("customPoolDirectory");
                // find on a JSON value that is not an object returns end(), and is_object also
                // rules out arrays or scalars. Only a string under the key is taken.
                if (config.is_object() && custom != config.end() && custom->is_string()) {
                    const auto& path = custom->get_ref<const std::string&>();
                    // An empty or whitespace-only path is ignored rather than becoming a relative
                    // folder.
                    if (path.find_first_not_of(" \t\r\n\v\f") != std::string::npos) folders.emplace_back(path);
                }
            } catch (const std::exception&) {
                // An unreadable settings file only drops the custom folder.
            }
        }
    }

    MountedPools pools;
    std::set<std::string> seen;
    for (const auto& folder : folders) {
        for (const auto& entry : visibleEntries(folder)) {
            if (lowercased(entry.extension().string()) != ".sparsebundle") continue;
            const std::string name = entry.stem().string();
            // Names already seen are skipped before the mount check. A bundle present in both the
            // default and custom folders therefore counts once, from the first folder listed.
            if (!seen.insert(name).second) continue;
            const auto volume = system.volumesRoot / name;
            // The volume is found by name alone under the volumes root; a bundle with no volume of
            // that name is not counted.
            if (!fs::exists(volume, ec)) continue;
            // volumeCapacity may be an empty function, in which case no pool counts.
            const auto capacity = system.volumeCapacity ? system.volumeCapacity(volume) : std::nullopt;
            // An unknown or zero total is skipped so it adds neither to the count nor to the
            // names.
            if (!capacity || capacity->totalBytes < 1) continue;
            ++pools.count;
            pools.capacity = VexoSuiteLimits::sum(pools.capacity, capacity->totalBytes);
            // Used space is the total minus the available space, floored at 0. For example, 10 GiB
            // total with 4 GiB available adds 6 GiB.
            pools.used = VexoSuiteLimits::sum(
                pools.used, std::max<std::int64_t>(capacity->totalBytes - capacity->availableBytes, 0));
            pools.names.push_back(name);
        }
    }
    return pools;
}

std::optional<VexoSuiteTelemetryBus::VolumeCapacity> statvfsCapacity(const fs::path& volume) {
    struct statvfs info {};
    if (::statvfs(volume.c_str(), &info) != 0) return std::nullopt;
    // The total is f_blocks × f_frsize. The available figure uses f_bavail, the blocks open to
    // unprivileged users, so used space also counts the blocks reserved for root.
    return VexoSuiteTelemetryBus::VolumeCapacity{VexoSuiteLimits::product(info.f_blocks, info.f_frsize),
                                                 VexoSuiteLimits::product(info.f_bavail, info.f_frsize)};
}

/// Whether the dragged frame docks onto `target`.
bool docksOnto(const VexoScreenRect& dragged, const VexoScreenRect& target) {
    // A target of 1 point or less in either direction can never be docked onto.
    if (!(target.width > 1 && target.height > 1)) return false;
    const double centreX = dragged.x + dragged.width / 2;
    const double centreY = dragged.y + dragged.height / 2;
    // The edges are half-open: a centre on the left or top edge is inside, one on the right or
    // bottom edge is not. For example, a 100×100 frame at (0,0) has its centre at (50,50) and
    // docks onto a target whose corner is at (50,50).
    if (centreX >= target.x && centreX < target.x + target.width && centreY >= target.y &&
        centreY < target.y + target.height) {
        return true;
    }
    const double overlapWidth =
        std::min(dragged.x + dragged.width, target.x + target.width) - std::max(dragged.x, target.x);
    const double overlapHeight =
        std::min(dragged.y + dragged.height, target.y + target.height) - std::max(dragged.y, target.y);
    if (!(overlapWidth > 0 && overlapHeight > 0)) return false;
    // Without the centre inside, at least 22% of the dragged frame's area must overlap. For a
    // 100×100 frame at (0,0), a 200×100 target at (55,0) overlaps 45×100, or 0.45, and docks. A
    // 200×200 target at (60,60) overlaps 40×40, or 0.16, and does not. The caller's size check
    // keeps the divisor nonzero.
    return overlapWidth * overlapHeight / (dragged.width * dragged.height) >= 0.22;
}

}  // namespace

VexoSuiteTelemetryBus::SystemMemory VexoSuiteTelemetryBus::SystemMemory::live() {
    // The function-local statics are built once, on first use, and shared by every live() result,
    // so the pointers handed out stay valid for the rest of the program.
    static const platform::LinuxMachineFacts machine;
    static platform::LinuxVirtualMemoryStatistics statistics;
    // The volumes root is /Volumes, and capacities come from statvfsCapacity.
    return {&machine,   &statistics,    AppDirectories::caches(), AppDirectories::applicationSupport(),
            "/Volumes", statvfsCapacity};
}

VexoSuiteTelemetryBus::VexoSuiteTelemetryBus(std::optional<std::filesystem::path> baseDirectory,
                                             platform::DistributedNotificationCenter& notifications,
                                             MainThread mainThread, SystemMemory system)
    : baseDirectory_(baseDirectory ? *baseDirectory : AppDirectories::suiteTelemetryDirectory()),
      notifications_(notifications),
      mainThread_(std::move(mainThread)),
      system_(std::move(system)) {}

VexoSuiteTelemetryBus& VexoSuiteTelemetryBus::shared() {
    // The instance is built on the first call, and the language makes that initialisation
    // thread-safe. Every later call returns the same object.
    static VexoSuiteTelemetryBus bus;
    return bus;
}

std::filesystem::path VexoSuiteTelemetryBus::statusFile(VexoSuiteApp app) const {
    // Status files sit directly in the base folder as the app's lowercased name plus -live.json,
    // while tiles use a LiveTiles subfolder.
    return baseDirectory_ / (lowercasedName(app) + "-live.json");
}

std::filesystem::path VexoSuiteTelemetryBus::tileFile(VexoSuiteApp app) const {
    return baseDirectory_ / "LiveTiles" / (lowercasedName(app) + ".json");
}

template <class T>
std::error_code VexoSuiteTelemetryBus::publish(const T& record, VexoSuiteApp app, bool notifyPeers) const {
    // Private folders and files, whatever the umask: another account must not plant statuses.
    (void)AppDirectories::createPrivateDirectories(baseDirectory_);
    const auto bytes = encodeRecord(record);
    if (!bytes) return {};
    // Only a status that was written is announced: a failed write would be reported as fresh.
    if (const auto error = AtomicFileWriter::write(statusFile(app), *bytes, 0600, liveFileDurability)) return error;
    // The update notification carries no object, so observers must reread the files to learn what
    // changed.
    if (notifyPeers) notifications_.post(telemetryUpdatedNotification, {});
    return {};
}

template <class T>
std::optional<T> VexoSuiteTelemetryBus::read(VexoSuiteApp app, Date now, double maxAgeSeconds) const {
    auto record = decodeFile<T>(statusFile(app));
    // Staleness is judged by each record type's own isFresh, with the caller's clock and limit.
    if (!record || !record->isFresh(now, maxAgeSeconds)) return std::nullopt;
    return record;
}

void VexoSuiteTelemetryBus::publishMemraStatus(const VexoMemraLiveStatus& status, bool notifyPeers) const {
    // The write error is dropped here and in the other void publishers; only the Kesra variant
    // returns it.
    publish(status, VexoSuiteApp::vexoMemra, notifyPeers);
}
std::error_code VexoSuiteTelemetryBus::publishKesraStatus(const VexoKesraLiveStatus& status) const {
    // Kesra and Halt statuses are written without notifying peers.
    return publish(status, VexoSuiteApp::vexoKesra, false);
}
void VexoSuiteTelemetryBus::publishHaltStatus(const VexoHaltLiveStatus& status) const {
    publish(status, VexoSuiteApp::vexoHalt, false);
}
void VexoSuiteTelemetryBus::publishFaderStatus(const VexoFaderLiveStatus& status, bool notifyPeers) const {
    publish(status, VexoSuiteApp::vexoFader, notifyPeers);
}
void VexoSuiteTelemetryBus::publishMeloStatus(const VexoMeloLiveStatus& status, bool notifyPeers) const {
    publish(status, VexoSuiteApp::vexoMelo, notifyPeers);
}
// The two lenient records may be built without their factories; what is published keeps their limits.
void VexoSuiteTelemetryBus::publishHushStatus(const VexoHushLiveStatus& status, bool notifyPeers) const {
    publish(status.limited(), VexoSuiteApp::vexoHush, notifyPeers);
}
void VexoSuiteTelemetryBus::publishDeckStatus(const VexoDeckLiveStatus& status, bool notifyPeers) const {
    publish(status.limited(), VexoSuiteApp::vexoDeck, notifyPeers);
}

std::optional<VexoMemraLiveStatus> VexoSuiteTelemetryBus::readMemraStatus(Date now, double maxAgeSeconds) const {
    return read<VexoMemraLiveStatus>(VexoSuiteApp::vexoMemra, now, maxAgeSeconds);
}
std::optional<VexoKesraLiveStatus> VexoSuiteTelemetryBus::readKesraStatus(Date now, double maxAgeSeconds) const {
    return read<VexoKesraLiveStatus>(VexoSuiteApp::vexoKesra, now, maxAgeSeconds);
}
std::optional<VexoHaltLiveStatus> VexoSuiteTelemetryBus::readHaltStatus(Date now, double maxAgeSeconds) const {
    return read<VexoHaltLiveStatus>(VexoSuiteApp::vexoHalt, now, maxAgeSeconds);
}
std::optional<VexoFaderLiveStatus> VexoSuiteTelemetryBus::readFaderStatus(Date now, double maxAgeSeconds) const {
    return read<VexoFaderLiveStatus>(VexoSuiteApp::vexoFader, now, maxAgeSeconds);
}
std::optional<VexoMeloLiveStatus> VexoSuiteTelemetryBus::readMeloStatus(Date now, double maxAgeSeconds) const {
    return read<VexoMeloLiveStatus>(VexoSuiteApp::vexoMelo, now, maxAgeSeconds);
}
std::optional<VexoHushLiveStatus> VexoSuiteTelemetryBus::readHushStatus(Date now, double maxAgeSeconds) const {
    return read<VexoHushLiveStatus>(VexoSuiteApp::vexoHush, now, maxAgeSeconds);
}
std::optional<VexoDeckLiveStatus> VexoSuiteTelemetryBus::readDeckStatus(Date now, double maxAgeSeconds) const {
    return read<VexoDeckLiveStatus>(VexoSuiteApp::vexoDeck, now, maxAgeSeconds);
}

void VexoSuiteTelemetryBus::clearStatus(VexoSuiteApp app) const {
    // Apps that never publish a status are ignored, so no status-shaped file name is removed for
    // them.
    if (std::find(publishers.begin(), publishers.end(), app) == publishers.end()) return;
    removeOwnFile(statusFile(app));
}

void VexoSuiteTelemetryBus::publishLiveTile(const VexoLiveActivityTile& tile, bool notifyPeers) const {
    (void)AppDirectories::createPrivateDirectories(baseDirectory_ / "LiveTiles");
    const auto bytes = encodeRecord(tile);
    // A write that returns an error is left unannounced, just like a tile that cannot be encoded.
    if (!bytes || AtomicFileWriter::write(tileFile(tile.app), *bytes, 0600, liveFileDurability)) return;
    if (notifyPeers) notifications_.post(telemetryUpdatedNotification, {});
}

void VexoSuiteTelemetryBus::clearLiveTile(VexoSuiteApp app) const {
    removeOwnFile(tileFile(app));
}

std::vector<VexoLiveActivityTile> VexoSuiteTelemetryBus::readLiveTiles(Date now, double maxAgeSeconds) const {
    std::vector<VexoLiveActivityTile> tiles;
    // Every visible .json file in LiveTiles is read, whatever its name, not just those of the apps
    // in publishers.
    for (const auto& entry : visibleEntries(baseDirectory_ / "LiveTiles")) {
        if (lowercased(entry.extension().string()) != ".json") continue;
        auto tile = decodeFile<VexoLiveActivityTile>(entry);
        if (tile && tile->isFresh(now, maxAgeSeconds)) tiles.push_back(std::move(*tile));
    }
    // Higher priority comes first, and among equals the newer timestamp comes first. stable_sort
    // keeps listing order for tiles that tie on both.
    std::stable_sort(tiles.begin(), tiles.end(), [](const auto& a, const auto& b) {
        if (a.priority != b.priority) return a.priority > b.priority;
        return a.timestamp > b.timestamp;
    });
    return tiles;
}

VexoSuiteTelemetryBus::Observation VexoSuiteTelemetryBus::observeTelemetryUpdates(std::function<void()> handler) const {
    return notifications_.addObserver(telemetryUpdatedNotification,
                                      [mainThread = mainThread_, handler](const std::string&, const std::string&) {
                                          if (mainThread) {
                                              mainThread(handler);
                                          } else {
                                              handler();
                                          }
                                      });
}

void VexoSuiteTelemetryBus::postHushDockHoverTarget(const std::optional<std::string>& target) const {
    // No target is sent as the text none, which observers map back to nullopt.
    notifications_.post(hushDockHoverNotification, target.value_or("none"));
}

VexoSuiteTelemetryBus::Observation VexoSuiteTelemetryBus::observeHushDockHover(
    std::function<void(const std::optional<std::string>&)> handler) const {
    return notifications_.addObserver(
        hushDockHoverNotification, [mainThread = mainThread_, handler](const std::string&, const std::string& object) {
            std::optional<std::string> target;
            // Only mini and studio survive; none and any other object text become nullopt.
            if (object == "mini" || object == "studio") target = object;
            // The call captures copies so it can run later on the main thread.
            auto call = [handler, target] { handler(target); };
            if (mainThread) {
                mainThread(call);
            } else {
                call();
            }
        });
}

std::optional<std::string> VexoSuiteTelemetryBus::detectDockDropTarget(const VexoScreenRect& dragged,
                                                                       const std::optional<VexoScreenRect>& mini,
                                                                       const std::optional<VexoScreenRect>& studio) {
    // The dragged frame must exceed 1 point each way, which also keeps its area, the divisor in
    // docksOnto, above zero. The mini frame is tested first, so it wins when both would dock.
    if (!(dragged.width > 1 && dragged.height > 1)) return std::nullopt;
    if (mini && docksOnto(dragged, *mini)) return "mini";
    if (studio && docksOnto(dragged, *studio)) return "studio";
    return std::nullopt;
}

bool VexoSuiteTelemetryBus::isPIDAlive(std::int32_t pid) {
    return VexoSuiteFreshness::isPIDAlive(pid);
}

VexoVirtualMemorySummary VexoSuiteTelemetryBus::readVirtualMemorySummary(Date now) const {
    // The Memra status used here must be no older than summaryStatusMaxAgeSeconds.
    return readVirtualMemorySummary(readMemraStatus(now, summaryStatusMaxAgeSeconds));
}

VexoVirtualMemorySummary VexoSuiteTelemetryBus::readVirtualMemorySummary(
    const std::optional<VexoMemraLiveStatus>& memra) const {
    // Without a statistics source an empty Reading is passed, so only machine facts and
    // KernelMemory's defaults feed the summary.
    return readVirtualMemorySummary(
        memra, system_.statistics ? system_.statistics->read() : platform::VirtualMemoryStatistics::Reading{});
}

VexoVirtualMemorySummary VexoSuiteTelemetryBus::readVirtualMemorySummary(
    const std::optional<VexoMemraLiveStatus>& memra,
    const platform::VirtualMemoryStatistics::Reading& systemMemory) const {
    // Kernel figures are computed even when a Memra status exists, because several of its fields
    // fall back to them.
    const KernelMemory kernel = readKernelMemoryAndSwap(system_, systemMemory);
    VexoVirtualMemorySummary summary;
    if (memra) {
        // Memra's figures win only when positive; zero or a negative value takes the kernel's. For
        // example, a status with physicalUsedBytes 0 reports the kernel's used bytes.
        summary.physicalTotalBytes = memra->physicalTotalBytes > 0 ? memra->physicalTotalBytes : kernel.physicalTotal;
        summary.physicalUsedBytes = memra->physicalUsedBytes > 0 ? memra->physicalUsedBytes : kernel.physicalUsed;
        summary.compressedBytes = memra->compressedBytes > 0 ? memra->compressedBytes : kernel.compressed;
        // Swap takes the larger of the two sources rather than preferring Memra's.
        summary.swapTotalBytes = std::max(memra->swapTotalBytes, kernel.swapTotal);
        summary.swapUsedBytes = std::max(memra->swapUsedBytes, kernel.swapUsed);
        summary.swapFileCount = memra->swapFileCount;
        summary.swapEncrypted = memra->swapEncrypted;
        summary.pressureLevel = memra->pressureLevel;
        // A fresh Memra status is the only thing that sets isVexoMemraRunning to true.
        summary.isVexoMemraRunning = true;
        summary.activeDiskPoolCount = memra->activeDiskPoolCount;
        summary.diskPoolVirtualBytes = memra->diskPoolVirtualBytes;
        summary.diskPoolActualDiskBytes = memra->diskPoolActualDiskBytes;
        summary.diskPoolNames = memra->diskPoolNames;
        summary.mountedSparseDiskCount = memra->mountedSparseDiskCount;
        summary.sparseDiskVirtualBytes = memra->sparseDiskVirtualBytes;
        summary.sparseDiskActualBytes = memra->sparseDiskActualBytes;
        summary.sparseDiskNames = memra->sparseDiskNames;
        summary.mountedRAMDiskCount = memra->mountedRAMDiskCount;
        summary.ramDiskTotalBytes = memra->ramDiskTotalBytes;
        summary.ramDiskNames = memra->ramDiskNames;
        summary.frozenAppCount = memra->frozenAppCount;
        summary.frozenPIDs = memra->frozenPIDs;
        summary.reclaimedFromFrozenBytes = memra->reclaimedFromFrozenBytes;
        return summary;
    }
    // Without a fresh status, the figures come from the kernel reading and a scan of mounted pool
    // volumes. Summary fields not set here keep VexoVirtualMemorySummary's defaults.
    summary.physicalTotalBytes = kernel.physicalTotal;
    summary.physicalUsedBytes = kernel.physicalUsed;
    summary.compressedBytes = kernel.compressed;
    summary.swapTotalBytes = kernel.swapTotal;
    summary.swapUsedBytes = kernel.swapUsed;
    summary.swapEncrypted = kernel.swapEncrypted;
    summary.pressureLevel = kernel.pressureLevel;
    auto pools = detectMountedVexoMemraSparseDisks(system_);
    summary.mountedSparseDiskCount = pools.count;
    summary.sparseDiskVirtualBytes = pools.capacity;
    summary.sparseDiskActualBytes = pools.used;
    summary.sparseDiskNames = std::move(pools.names);
    return summary;
}

}  // namespace vexo
