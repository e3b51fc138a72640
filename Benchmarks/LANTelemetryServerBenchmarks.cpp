// Cost of the LAN telemetry server's "/metrics": one request round trip on loopback, and the load
// comparison with Prometheus's node exporter on the same machine (wrk, 64 connections, 10 s each,
// one after the other in the same run). Run inside a private network namespace:
//   unshare --net sh -c 'ip link set lo up; build/test/Benchmarks/vexo-benchmarks --benchmark_filter=LAN'
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <regex>
#include <string>
#include <thread>

#include "Support/SpawnedProgram.hpp"
#include "Support/LoopbackHTTP.hpp"
#include "VexoKesraCLI/VexoKesraCLIMain.hpp"
#include "VexoKesraCore/Machine/LinuxMachine.hpp"
#include "VexoKesraCore/Machine/SystemReaders.hpp"
#include "VexoKesraCore/Readers/HardwareProfileReader.hpp"
#include "VexoKesraCore/Services/LANTelemetryServer.hpp"
#include "VexoKesraCore/Services/SystemKesraEngine.hpp"

namespace {

using namespace vexo;
using namespace std::chrono_literals;

/// A server holding one real sample of this machine, as the application's would.
struct ServedSample {
    // The server is given this machine's real figures: a first sample is taken and thrown away,
    // and the one it serves is taken 300 ms later, so the served sample is never the engine's
    // first reading.
    ServedSample() : port(testing::freeLoopbackPort()) {
        const MachineFacilities machine = LinuxMachine::facilities();
        const HardwareProfile profile = HardwareProfileReader::read(*machine.machineFacts);
        const SystemKesraEngine::Clock clock = SystemKesraEngine::Clock::system();
        SystemKesraEngine engine(profile, SystemReaders::make(machine, profile, clock), clock);
        auto options = VexoKesraCLIMain::sampleOptions(false);
        // With latency, VPN and ping turned off, building the sample sends no probes of its own
        // beyond the machine's readers.
        options.includeLatencyAndVPN = false;
        options.pingEnabled = false;
        (void)engine.sample(options, TemperatureUnit::celsius);
        std::this_thread::sleep_for(300ms);
        server.update(profile, engine.sample(options, TemperatureUnit::celsius), TemperatureUnit::celsius, {});
        // Starting only after `update` means the first request already finds a sample to answer
        // with.
        server.start(port);
    }
    LANTelemetryServer server;
    std::uint16_t port;
};

void LANMetricsRoundTrip(benchmark::State& state) {
    ServedSample served;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string answer = testing::httpGet(served.port, "/metrics");
        // Skipping does not stop the loop; an empty answer just adds no bytes to the total.
        if (answer.empty()) state.SkipWithError("no answer");
        bytes += answer.size();
    }
    // Summing the answers' sizes lets the run report throughput in bytes per second as well as
    // time per request.
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
// Real time is used because each round trip mostly waits on the socket and the server's side,
// which this thread's CPU time would not count.
BENCHMARK(LANMetricsRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Counts the entries of /proc/<process>/fd, so "self" gives this process's open descriptors. If
// the folder cannot be read, for example because the process is gone, it returns the count so far,
// 0 if the folder never opened.
std::size_t openDescriptors(const std::string& process) {
    std::size_t count = 0;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator("/proc/" + process + "/fd", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        ++count;
    }
    return count;
}

struct WrkResult {
    /// Answered with 2xx per second (wrk's own figure counts error answers too).
    double requestsPerSecond = 0;
    double p50Micros = 0;
    double p99Micros = 0;
    double errors = 0;
};

// Scales wrk's figure to microseconds by its unit, and any unit other than us, ms or s is taken as
// ns: "1.5ms" gives 1500, "800ns" gives 0.8.
double micros(const std::string& value, const std::string& unit) {
    const double v = std::stod(value);
    if (unit == "us") return v;
    if (unit == "ms") return v * 1e3;
    if (unit == "s") return v * 1e6;
    return v / 1e3;  // ns
}

/// Runs wrk against `url` and reads its summary; the raw output goes to standard error.
WrkResult runWrk(const std::string& wrk, const std::string& url, const testing::TempDir& dir) {
    const auto output = dir.path() / "wrk.txt";
    // Each run writes the same wrk.txt, so a run's output replaces the previous one before it is
    // read.
    testing::SpawnedProgram load({wrk, "-t4", "-c64", "-d10s", "--latency", url}, output);
    // Allows 60 s for a 10 s run, leaving time for wrk to start and exit.
    load.wait(60s);
    const std::string text = testing::readFile(output);
    std::cerr << text << "\n";
    WrkResult r;
    std::smatch m;
    // These patterns match the latency distribution lines that --latency adds, such as "    50%
    // 1.20ms"; a value not found stays 0.
    if (std::regex_search(text, m, std::regex(R"(\n\s+50%\s+([0-9.]+)(ns|us|ms|s)\b)"))) r.p50Micros = micros(m[1], m[2]);
    if (std::regex_search(text, m, std::regex(R"(\n\s+99%\s+([0-9.]+)(ns|us|ms|s)\b)"))) r.p99Micros = micros(m[1], m[2]);
    if (std::regex_search(text, m, std::regex(R"(Socket errors: connect (\d+), read (\d+), write (\d+), timeout (\d+))"))) {
        r.errors += std::stod(m[1]) + std::stod(m[2]) + std::stod(m[3]) + std::stod(m[4]);
    }
    double failedAnswers = 0;
    if (std::regex_search(text, m, std::regex(R"(Non-2xx or 3xx responses: (\d+))"))) failedAnswers = std::stod(m[1]);
    r.errors += failedAnswers;
    // Requests per second counts only answers that were not errors: 200000 requests in 10.00s with
    // 1000 non-2xx answers gives 19900.
    if (std::regex_search(text, m, std::regex(R"((\d+) requests in ([0-9.]+)(ms|s),)"))) {
        const double seconds = std::stod(m[2]) / (m[3] == "ms" ? 1e3 : 1.0);
        r.requestsPerSecond = (std::stod(m[1]) - failedAnswers) / seconds;
    }
    return r;
}

void LANMetricsLoadVersusNodeExporter(benchmark::State& state) {
    const std::string wrk = testing::findProgram("wrk");
    const std::string exporter = testing::findProgram("prometheus-node-exporter");
    // Both programs are searched for on the machine, and an empty path means that one was not
    // found.
    if (wrk.empty() || exporter.empty()) {
        state.SkipWithError("wrk and prometheus-node-exporter are needed");
        return;
    }
    testing::TempDir dir;
    ServedSample served;
    const std::uint16_t exporterPort = testing::freeLoopbackPort();
    // No cap on parallel scrapes, so that it answers every request instead of refusing most with 503.
    testing::SpawnedProgram node({exporter, "--web.listen-address=127.0.0.1:" + std::to_string(exporterPort),
                         "--web.max-requests=0"},
                        dir.path() / "node-exporter.log");
    // Gives the exporter a second to start listening before its first request.
    std::this_thread::sleep_for(1s);

    // Runs once: our server first, then the exporter, with a one-second pause after each so the
    // connections of one run are closed before the next measure.
    for (auto _ : state) {
        // Descriptors counted before and after each load run show whether the server keeps sockets
        // open after its clients go.
        const std::size_t before = openDescriptors("self");
        const std::size_t nodeBefore = openDescriptors(std::to_string(node.pid()));
        const WrkResult ours = runWrk(wrk, "http://127.0.0.1:" + std::to_string(served.port) + "/metrics", dir);
        std::this_thread::sleep_for(1s);
        const std::size_t after = openDescriptors("self");
        const WrkResult theirs = runWrk(wrk, "http://127.0.0.1:" + std::to_string(exporterPort) + "/metrics", dir);
        std::this_thread::sleep_for(1s);
        state.counters["ours_rps"] = ours.requestsPerSecond;
        state.counters["ours_p50_us"] = ours.p50Micros;
        state.counters["ours_p99_us"] = ours.p99Micros;
        state.counters["ours_errors"] = ours.errors;
        state.counters["ours_fds_before"] = static_cast<double>(before);
        state.counters["ours_fds_after"] = static_cast<double>(after);
        state.counters["node_rps"] = theirs.requestsPerSecond;
        state.counters["node_p50_us"] = theirs.p50Micros;
        state.counters["node_p99_us"] = theirs.p99Micros;
        state.counters["node_errors"] = theirs.errors;
        state.counters["node_fds_before"] = static_cast<double>(nodeBefore);
        state.counters["node_fds_after"] = static_cast<double>(openDescriptors(std::to_string(node.pid())));
        // A ratio above 1 means our server answered more requests per second; 0 stands in when the
        // exporter answered none, to avoid dividing by zero.
        state.counters["rps_ratio"] = theirs.requestsPerSecond > 0 ? ours.requestsPerSecond / theirs.requestsPerSecond : 0;
    }
}
BENCHMARK(LANMetricsLoadVersusNodeExporter)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
