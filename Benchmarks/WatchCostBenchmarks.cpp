// Cost of one `--watch --json` repetition of the tool (a full sample with fresh process lists,
// the JSON document written) against its limit: a bare pass that reads the `stat` and `io` file
// of every process through descriptors kept open between passes, and nothing else.
// The argument is the machine's process count during the run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ostream>
#include <streambuf>
#include <string_view>
#include <vector>

#include "Platform/ProcessTable/DescriptorLimit.hpp"
#include "ProcessCrowd.hpp"
#include "SteppedEngine.hpp"
#include "VexoKesraCLI/VexoKesraCLIMain.hpp"

namespace {

using vexo::SystemKesraEngine;

/// Reads `stat` and `io` of every listed process through kept descriptors.
class BarePass {
public:
    // Opens /proc once as a directory descriptor; every later openat resolves "pid/stat" and
    // "pid/io" relative to it, and each run lists it again.
    BarePass() : proc_(::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~BarePass() {
        for (const auto& e : entries_) closeEntry(e);
        ::close(proc_);
    }
    BarePass(const BarePass&) = delete;
    BarePass& operator=(const BarePass&) = delete;

    // Marks every entry unseen, lists /proc, then compacts entries_ to the processes still
    // present, closing the descriptors of those that vanished.
    void run() {
        for (auto& e : entries_) e.seen = false;
        ::lseek(proc_, 0, SEEK_SET);
        long n = 0;
        while ((n = ::syscall(SYS_getdents64, proc_, listing_, sizeof listing_)) > 0) {
            for (long offset = 0; offset < n;) {
                const auto* d = reinterpret_cast<const struct dirent64*>(listing_ + offset);
                // Advances by the record length before any `continue`, so a skipped name still
                // moves the loop on.
                offset += d->d_reclen;
                int pid = 0;
                const std::string_view name(d->d_name);
                // Only names that parse as a whole integer are processes: "1234" passes, "self"
                // fails at its first character, and "12a" leaves ptr short of the end.
                if (std::from_chars(name.data(), name.data() + name.size(), pid).ptr != name.data() + name.size()) {
                    continue;
                }
                Entry& e = find(pid);
                e.seen = true;
                read(pid, "stat", e.stat);
                read(pid, "io", e.io);
            }
        }
        std::size_t kept = 0;
        for (auto& e : entries_) {
            if (e.seen) {
                // kept never exceeds the current index, so copying forward overwrites only entries
                // already visited; the order stays ascending by pid, which find's binary search
                // needs.
                entries_[kept++] = e;
            } else {
                closeEntry(e);
            }
        }
        entries_.resize(kept);
    }

private:
    struct Entry {
        int pid = 0;
        int stat = -1;
        int io = -1;
        bool seen = false;
    };
    static void closeEntry(const Entry& e) {
        if (e.stat >= 0) ::close(e.stat);
        if (e.io >= 0) ::close(e.io);
    }
    // Binary search over the sorted entries; a new pid is inserted at its sorted place with both
    // descriptors at -1.
    Entry& find(int pid) {
        auto it = std::lower_bound(entries_.begin(), entries_.end(), pid,
                                   [](const Entry& e, int value) { return e.pid < value; });
        if (it == entries_.end() || it->pid != pid) it = entries_.insert(it, Entry{pid});
        return *it;
    }
    // Opens the file only when it has no descriptor, then rereads it from offset 0 on each pass; a
    // failed read closes it and resets it to -1, so the next pass opens it again. The content goes
    // to buffer_ and is not used.
    void read(int pid, const char* name, int& fd) {
        if (fd < 0) {
            char path[64];
            std::snprintf(path, sizeof path, "%d/%s", pid, name);
            fd = ::openat(proc_, path, O_RDONLY | O_CLOEXEC);
            if (fd < 0) return;
        }
        if (::pread(fd, buffer_, sizeof buffer_, 0) < 0) {
            ::close(fd);
            fd = -1;
        }
    }

    int proc_;
    std::vector<Entry> entries_;
    char listing_[65536];
    char buffer_[2048];
};

void BareKeptDescriptorPass(benchmark::State& state) {
    // Each process can hold two kept descriptors, so 3200 processes need about 6400 open files.
    vexo::platform::DescriptorLimit::raiseSoftLimitToHard();
    const vexo::benchmarks::ProcessCrowd crowd(static_cast<std::size_t>(state.range(0)));
    BarePass pass;
    // A first pass opens every descriptor, so the timed passes measure only reads through kept
    // descriptors.
    pass.run();
    for (auto _ : state) pass.run();
    state.counters["processes"] = static_cast<double>(vexo::benchmarks::runningProcesses());
}
BENCHMARK(BareKeptDescriptorPass)->Arg(0)->Arg(1200)->Arg(3200)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

/// Discards what is written to it.
class NullBuffer : public std::streambuf {
protected:
    // Returns c rather than EOF, so the stream never enters a failed state and every write is
    // accepted and dropped.
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

void WatchJSONRepetition(benchmark::State& state) {
    vexo::platform::DescriptorLimit::raiseSoftLimitToHard();
    const vexo::benchmarks::ProcessCrowd crowd(static_cast<std::size_t>(state.range(0)));
    // One repetition a second, as `--watch 1`; the latency probe stays off (no traffic).
    vexo::benchmarks::SteppedEngine stepped(std::chrono::seconds(1));
    SystemKesraEngine& engine = *stepped.engine;
    const vexo::HardwareProfile& profile = stepped.profile;
    SystemKesraEngine::SampleOptions options = vexo::VexoKesraCLIMain::sampleOptions(false);
    options.pingEnabled = false;
    NullBuffer sink;
    std::ostream out(&sink);
    // An untimed first sample, so each timed sample has a previous one to compute its rates from.
    engine.sample(options, vexo::TemperatureUnit::celsius);
    for (auto _ : state) {
        vexo::VexoKesraCLIMain::emitJSON(profile, engine.sample(options, vexo::TemperatureUnit::celsius), out);
    }
    state.counters["processes"] = static_cast<double>(vexo::benchmarks::runningProcesses());
}
BENCHMARK(WatchJSONRepetition)->Arg(0)->Arg(1200)->Arg(3200)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
