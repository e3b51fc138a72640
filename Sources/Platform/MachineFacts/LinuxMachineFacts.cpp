/*
 * Answers machine queries under sysctl-style names by reading text files below a SysRoot. Every
 * call reads afresh; nothing is cached. uname and gethostname are used only as fallbacks when the
 * root is "/". processorCount and physicalMemoryBytes instead ask sysconf about the running
 * machine, whatever the root. Names it does not recognise get no value.
 */
#include "Platform/MachineFacts/LinuxMachineFacts.hpp"

#include <sys/utsname.h>
#include <unistd.h>

#include <set>

#include "Platform/Support/CPUClusterTopology.hpp"
#include "VexoKit/Text/UTF8Decoder.hpp"

namespace vexo::platform {

namespace {

bool isRealRoot(const SysRoot& root) {
    // uname and gethostname describe the running machine, so they are used only under the real
    // root. Under another root, a missing file yields no value.
    return root.root() == std::filesystem::path("/");
}

/// A file's bytes, or no value when it is missing, unreadable or empty.
std::optional<std::string> nonEmpty(std::optional<std::string> text) {
    if (!text || text->empty()) return std::nullopt;
    return text;
}

}  // namespace

LinuxMachineFacts::LinuxMachineFacts(SysRoot root) : root_(std::move(root)) {}

// The first uncommented line whose trimmed key matches wins. A quoted value ends at its closing
// quote or at the end of the line. For example, `NAME="A \"B\""` gives A "B". Single-quoted text
// is taken literally, and an unquoted value is taken whole after trimming. When no line has the
// key, there is no value.
std::optional<std::string> LinuxMachineFacts::assignmentValue(std::string_view text, std::string_view key) {
    while (!text.empty()) {
        const auto end = text.find('\n');
        auto line = SysRoot::trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        const auto equals = line.find('=');
        if (equals == std::string_view::npos || SysRoot::trim(line.substr(0, equals)) != key) continue;
        auto value = SysRoot::trim(line.substr(equals + 1));
        std::string out;
        if (!value.empty() && (value.front() == '"' || value.front() == '\'')) {
            const char quote = value.front();
            value.remove_prefix(1);
            for (std::size_t i = 0; i < value.size(); ++i) {
                const char c = value[i];
                if (c == quote) break;
                // Inside double quotes, a backslash escapes only ", \, $ or `; any other backslash
                // is kept as written.
                if (quote == '"' && c == '\\' && i + 1 < value.size()) {
                    const char next = value[i + 1];
                    if (next == '"' || next == '\\' || next == '$' || next == '`') {
                        out.push_back(next);
                        ++i;
                        continue;
                    }
                }
                out.push_back(c);
            }
        } else {
            out.assign(value);
        }
        return out;
    }
    return std::nullopt;
}

std::optional<std::string> LinuxMachineFacts::sysctlString(std::string_view name) const {
    if (name == "hw.model") {
        // Tried in order: the DMI product name, then two device-tree model paths. Each read is
        // capped at 4096 bytes, and an empty file falls through to the next source.
        if (auto model = nonEmpty(root_.readText("sys/class/dmi/id/product_name", 4096))) return model;
        if (auto model = nonEmpty(root_.readText("sys/firmware/devicetree/base/model", 4096))) return model;
        return nonEmpty(root_.readText("proc/device-tree/model", 4096));
    }
    if (name == "machdep.cpu.brand_string") {
        const auto cpuinfo = root_.readText("proc/cpuinfo");
        if (!cpuinfo) return std::nullopt;
        std::string_view text = *cpuinfo;
        // Only the first "model name" line counts; the text after its colon is returned without
        // further trimming.
        while (!text.empty()) {
            const auto end = text.find('\n');
            const auto line = text.substr(0, end);
            text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
            const auto colon = line.find(':');
            if (colon == std::string_view::npos || SysRoot::trim(line.substr(0, colon)) != "model name") continue;
            return std::string(line.substr(colon + 1));
        }
        return std::nullopt;
    }
    if (name == "hw.machine") {
        // The kernel's arch file comes first so a non-real root can still answer; uname is the
        // fallback under the real root.
        if (auto arch = nonEmpty(root_.readText("proc/sys/kernel/arch", 256))) return arch;
        if (!isRealRoot(root_)) return std::nullopt;
        struct utsname names {};
        if (::uname(&names) != 0) return std::nullopt;
        return nonEmpty(std::string(names.machine));
    }
    return std::nullopt;
}

// For example, if the wanted cluster holds cpus 0 and 1, both listing "0-1", and cpu 2 with no
// topology files, the set holds one entry plus one unpublished processor, giving 2. With no
// processor in the cluster, there is no value.
std::optional<std::int64_t> LinuxMachineFacts::clusterCoreCount(bool performance) const {
    const auto clusters = CPUClusterTopology::read(root_);
    const auto wanted =
        performance ? CPUClusterTopology::Cluster::performance : CPUClusterTopology::Cluster::efficiency;
    // One physical core per distinct set of hardware threads; a processor whose topology is not
    // published counts as a core of its own.
    std::set<std::string> cores;
    std::int64_t unpublished = 0;
    for (std::size_t cpu = 0; cpu < clusters.size(); ++cpu) {
        if (clusters[cpu] != wanted) continue;
        const auto base = "sys/devices/system/cpu/cpu" + std::to_string(cpu) + "/topology/";
        auto siblings = root_.readTrimmed(base + "core_cpus_list");
        // core_cpus_list is preferred, and thread_siblings_list is read when it is absent.
        if (!siblings) siblings = root_.readTrimmed(base + "thread_siblings_list");
        if (siblings && !siblings->empty()) {
            cores.insert(*siblings);
        } else {
            ++unpublished;
        }
    }
    const auto count = static_cast<std::int64_t>(cores.size()) + unpublished;
    if (count == 0) return std::nullopt;
    return count;
}

std::optional<std::int64_t> LinuxMachineFacts::sysctlInt64(std::string_view name) const {
    if (name == "hw.ncpu") {
        // Counts the processors in the root's online list instead of asking sysconf, so the answer
        // follows the root. An empty or unparsable list gives no value.
        const auto online = root_.readTrimmed("sys/devices/system/cpu/online");
        if (!online) return std::nullopt;
        const auto cpus = CPUClusterTopology::parseCPUList(*online);
        if (cpus.empty()) return std::nullopt;
        return static_cast<std::int64_t>(cpus.size());
    }
    // perflevel0 counts the performance cluster and perflevel1 the efficiency cluster.
    if (name == "hw.perflevel0.physicalcpu") return clusterCoreCount(true);
    if (name == "hw.perflevel1.physicalcpu") return clusterCoreCount(false);
    return std::nullopt;
}

std::int64_t LinuxMachineFacts::processorCount() const {
    const long count = ::sysconf(_SC_NPROCESSORS_ONLN);
    // Never below 1, even when sysconf fails.
    return count > 0 ? count : 1;
}

std::uint64_t LinuxMachineFacts::physicalMemoryBytes() const {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    // Returns 0 when either figure is unknown, rather than a partial product.
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

std::string LinuxMachineFacts::operatingSystemVersionString() const {
    // /etc/os-release is tried first, then /usr/lib/os-release. For example, NAME="Foo" with
    // VERSION_ID=12 gives "Foo 12"; with neither file readable the text is just "Linux".
    auto text = root_.readText("etc/os-release", 64 * 1024);
    if (!text) text = root_.readText("usr/lib/os-release", 64 * 1024);
    std::string name = "Linux";
    std::optional<std::string> version;
    if (text) {
        // An empty NAME keeps the default "Linux", while VERSION_ID is still appended.
        if (auto value = assignmentValue(*text, "NAME"); value && !value->empty()) name = *value;
        version = assignmentValue(*text, "VERSION_ID");
    }
    if (version && !version->empty()) name += " " + *version;
    return UTF8Decoder::decodeReplacing(name);
}

std::optional<std::string> LinuxMachineFacts::localizedHostName() const {
    const auto text = root_.readText("etc/machine-info", 64 * 1024);
    if (!text) return std::nullopt;
    auto value = assignmentValue(*text, "PRETTY_HOSTNAME");
    // A value that is empty or only whitespace counts as no name.
    if (!value || SysRoot::trim(*value).empty()) return std::nullopt;
    return UTF8Decoder::decodeReplacing(*value);
}

std::string LinuxMachineFacts::hostName() const {
    // The kernel's hostname file is read first, so a non-real root can still report its own name.
    if (auto name = root_.readTrimmed("proc/sys/kernel/hostname"); name && !name->empty()) {
        return UTF8Decoder::decodeReplacing(*name);
    }
    if (!isRealRoot(root_)) return {};
    char buffer[256] = {};
    // The buffer starts zeroed and gethostname gets one byte less than its size, so the last byte
    // stays NUL even if the name is cut off.
    if (::gethostname(buffer, sizeof buffer - 1) != 0) return {};
    return UTF8Decoder::decodeReplacing(buffer);
}

}  // namespace vexo::platform
