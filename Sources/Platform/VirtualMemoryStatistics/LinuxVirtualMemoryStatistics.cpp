/*
 * Builds one reading from procfs and sysfs. meminfo gives page counts and swap totals; Zswap and
 * each zram mm_stat give compressed bytes; vmstat gives swap-in and swap-out counts. /proc/swaps
 * decides whether every swap area is on a dm-crypt device, and the PSI memory file gives a
 * pressure level. Every file is read through readers built once in the constructor into one
 * buffer_ under mutex_. zram devices are rescanned after kDeviceRescanSeconds, and swap encryption
 * is recomputed only when the list of areas changes.
 */
#include "Platform/VirtualMemoryStatistics/LinuxVirtualMemoryStatistics.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <string>
#include <utility>

namespace vexo::platform {

namespace {

/// Reads "Key:   123 kB" lines of meminfo into the slots named in `keys`.
template <std::size_t N>
std::size_t parseKeyed(std::string_view text, const std::array<std::string_view, N>& keys,
                       std::array<std::optional<std::uint64_t>, N>& values, char separator) {
    // Returns how many values were stored. A line without the separator or with an unknown key is
    // skipped. A known key whose value does not start with digits leaves its slot empty. A key
    // that repeats is overwritten and counted again.
    std::size_t found = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const auto line = text.substr(0, end);
        // A last line without a newline is still handled.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        const auto split = line.find(separator);
        if (split == std::string_view::npos) continue;
        // The key is everything before the first separator, untrimmed: with ' ' as separator,
        // "pswpin 42" gives "pswpin".
        const auto key = line.substr(0, split);
        for (std::size_t i = 0; i < N; ++i) {
            if (keys[i] != key) continue;
            auto rest = SysRoot::trim(line.substr(split + 1));
            std::uint64_t value = 0;
            auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
            // Only the leading digits are parsed, so "123 kB" gives 123.
            if (ec == std::errc{} && ptr != rest.data()) {
                values[i] = value;
                ++found;
            }
            break;
        }
    }
    return found;
}

// Indices into kMemInfoKeys; the two must stay in the same order.
enum MemInfo : std::size_t {
    activeAnon,
    inactiveAnon,
    activeFile,
    inactiveFile,
    unevictable,
    sUnreclaim,
    kernelStack,
    pageTables,
    secPageTables,
    percpu,
    vmallocUsed,
    hugetlb,
    zswap,
    swapTotal,
    swapFree,
    memInfoCount
};

constexpr std::array<std::string_view, memInfoCount> kMemInfoKeys{
    "Active(anon)", "Inactive(anon)", "Active(file)", "Inactive(file)", "Unevictable",
    "SUnreclaim",   "KernelStack",    "PageTables",   "SecPageTables",  "Percpu",
    "VmallocUsed",  "Hugetlb",        "Zswap",        "SwapTotal",      "SwapFree"};

// Parses the number after "avg10=": "some avg10=1.25 avg60=0.80" gives 1.25, since from_chars
// stops at the space.
std::optional<double> psiAverage(std::string_view line) {
    const auto at = line.find("avg10=");
    if (at == std::string_view::npos) return std::nullopt;
    auto rest = line.substr(at + 6);
    double value = 0;
    auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (ec != std::errc{} || ptr == rest.data()) return std::nullopt;
    return value;
}

}  // namespace

// The readers' paths come from root_, which relies on root_ being initialised before them.
LinuxVirtualMemoryStatistics::LinuxVirtualMemoryStatistics(SysRoot root)
    : root_(std::move(root)),
      meminfo_(root_.path("proc/meminfo"), 64 * 1024),
      vmstat_(root_.path("proc/vmstat"), 64 * 1024),
      pressure_(root_.path("proc/pressure/memory"), 4096),
      swaps_(root_.path("proc/swaps"), 64 * 1024) {}

// Skips the header line and takes each line's text up to the first space or tab. The kernel's
// "\040" escape is turned back into a space, so "/swap\040file" becomes "/swap file". Blank lines
// are skipped.
std::vector<std::string> LinuxVirtualMemoryStatistics::swapAreas(std::string_view text) {
    std::vector<std::string> areas;
    bool header = true;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const auto line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (std::exchange(header, false)) continue;
        const auto name = line.substr(0, line.find_first_of(" \t"));
        if (name.empty()) continue;
        std::string area;
        for (std::size_t i = 0; i < name.size(); ++i) {
            if (name.substr(i, 4) == "\\040") {
                area += ' ';
                i += 3;
            } else {
                area += name[i];
            }
        }
        areas.push_back(std::move(area));
    }
    return areas;
}

bool LinuxVirtualMemoryStatistics::isEncryptedArea(const std::string& area) const {
    // A device path such as /dev/dm-1, or a /dev/mapper link to one; a swap file is no device.
    std::string device = std::filesystem::path(area).filename().string();
    // For a link such as a /dev/mapper name, the target's last component is used, for example
    // dm-1; a swap file keeps its own file name, which does not start with "dm-".
    if (auto target = root_.readLink(area)) device = std::filesystem::path(*target).filename().string();
    if (device.rfind("dm-", 0) != 0) return false;
    const auto uuid = root_.readTrimmed("sys/block/" + device + "/dm/uuid");
    // A device-mapper device counts as encrypted when its dm uuid starts with "CRYPT-".
    return uuid && uuid->rfind("CRYPT-", 0) == 0;
}

std::optional<std::int32_t> LinuxVirtualMemoryStatistics::pressureLevelFromPSI(std::string_view text) {
    std::optional<double> some;
    std::optional<double> full;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const auto line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.substr(0, 5) == "some ") some = psiAverage(line);
        if (line.substr(0, 5) == "full ") full = psiAverage(line);
    }
    // The "some" line is required. A critical "full" average takes precedence over a "some"
    // average that reaches the warning level.
    if (!some) return std::nullopt;
    if (full && *full >= kCriticalFullPercent) return kPressureCritical;
    if (*some >= kWarningSomePercent) return kPressureWarning;
    return kPressureNormal;
}

VirtualMemoryStatistics::Reading LinuxVirtualMemoryStatistics::read() {
    Reading reading;
    std::lock_guard lock(mutex_);
    // Without meminfo, the reading stays at its defaults.
    if (!meminfo_.read(buffer_)) return reading;
    std::array<std::optional<std::uint64_t>, memInfoCount> kb{};
    parseKeyed(buffer_, kMemInfoKeys, kb, ':');
    // The four anon and file counts are required; every other key counts as 0 when absent.
    if (!kb[activeAnon] || !kb[inactiveAnon] || !kb[activeFile] || !kb[inactiveFile]) return reading;

    const long pageSizeValue = ::sysconf(_SC_PAGESIZE);
    // If sysconf fails, 4096 is used.
    const std::uint64_t pageSize = pageSizeValue > 0 ? static_cast<std::uint64_t>(pageSizeValue) : 4096;
    // Rounds down: 6000 bytes with 4096-byte pages give 1 page.
    const auto pages = [&](std::uint64_t bytes) { return bytes / pageSize; };
    // meminfo reports kB, multiplied here into bytes.
    const auto kib = [&](MemInfo key) { return kb[key].value_or(0) * 1024; };

    Statistics stats;
    stats.internalPageCount = pages(kib(activeAnon) + kib(inactiveAnon));
    stats.purgeableCount = 0;
    stats.externalPageCount = pages(kib(activeFile) + kib(inactiveFile));
    stats.wireCount = pages(kib(unevictable) + kib(sUnreclaim) + kib(kernelStack) + kib(pageTables) +
                            kib(secPageTables) + kib(percpu) + kib(vmallocUsed) + kib(hugetlb));

    std::uint64_t compressedBytes = kib(zswap);
    const auto now = std::chrono::steady_clock::now();
    // Rescans on the first call and then at most once per interval; zram_ is rebuilt from scratch
    // each time.
    if (!lastDeviceScan_ || now - *lastDeviceScan_ >= kDeviceRescanSeconds) {
        lastDeviceScan_ = now;
        zram_.clear();
        for (const auto& device : root_.list("sys/block")) {
            if (device.rfind("zram", 0) == 0) zram_.emplace_back(root_.path("sys/block/" + device + "/mm_stat"), 4096);
        }
    }
    for (auto& device : zram_) {
        if (!device.read(buffer_)) continue;
        // orig_data_size compr_data_size mem_used_total ...
        std::string_view rest = buffer_;
        std::uint64_t field = 0;
        // Keeps the third field, mem_used_total: "4096 1024 2048 …" gives 2048. Each field is
        // trimmed first because from_chars does not skip white space, and a parse failure makes
        // the device count as 0.
        for (int i = 0; i < 3; ++i) {
            rest = SysRoot::trim(rest);
            auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), field);
            if (ec != std::errc{}) {
                field = 0;
                break;
            }
            rest.remove_prefix(static_cast<std::size_t>(ptr - rest.data()));
        }
        compressedBytes += field;
    }
    stats.compressorPageCount = pages(compressedBytes);

    // If vmstat cannot be read, pageins and pageouts keep the Statistics defaults.
    if (vmstat_.read(buffer_)) {
        static constexpr std::array<std::string_view, 2> keys{"pswpin", "pswpout"};
        std::array<std::optional<std::uint64_t>, 2> values{};
        parseKeyed(buffer_, keys, values, ' ');
        stats.pageins = values[0].value_or(0);
        stats.pageouts = values[1].value_or(0);
    }
    reading.statistics = stats;
    reading.pageSize = pageSize;

    // Swap is reported only when both totals are present. Free space is clamped to the total, so
    // the subtraction cannot wrap.
    if (kb[swapTotal] && kb[swapFree]) {
        SwapUsage swap;
        swap.totalBytes = kib(swapTotal);
        swap.availableBytes = std::min(kib(swapFree), swap.totalBytes);
        swap.usedBytes = swap.totalBytes - swap.availableBytes;
        // Encryption is checked only when swap exists and /proc/swaps can be read; otherwise
        // `encrypted` keeps its default.
        if (swap.totalBytes > 0 && swaps_.read(buffer_)) {
            auto areas = swapAreas(buffer_);
            if (areas != swapAreas_) {
                // all_of over an empty list is true, so no areas listed counts as encrypted.
                swapEncrypted_ = std::all_of(areas.begin(), areas.end(),
                                             [this](const std::string& area) { return isEncryptedArea(area); });
                swapAreas_ = std::move(areas);
            }
            swap.encrypted = swapEncrypted_;
        }
        reading.swap = swap;
    }

    // The pressure level is set only when the PSI file can be read, and stays empty when it has no
    // "some" line.
    if (pressure_.read(buffer_)) reading.pressureLevel = pressureLevelFromPSI(buffer_);
    return reading;
}

}  // namespace vexo::platform
