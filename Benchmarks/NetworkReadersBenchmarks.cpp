/*
 * Measures the network readers on this machine: one throughput sample over the real interfaces,
 * one latency and VPN sample with the TCP handshake scripted, so only interfaces and resolver
 * configuration are read, and the parsing of a per-process network table of 300 rows.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "Platform/NetworkInterfaceSource/LinuxNetworkInterfaceSource.hpp"
#include "Platform/TCPHandshakeProbe/FakeTCPHandshakeProbe.hpp"
#include "VexoKesraCore/Readers/NetworkLatencyAndVPNReader.hpp"
#include "VexoKesraCore/Readers/NetworkTelemetryReader.hpp"
#include "VexoKesraCore/Readers/ProcessNetworkReader.hpp"

namespace {

// One throughput sample over this machine's interfaces (getifaddrs and the sysfs counters).
void NetworkThroughputSample(benchmark::State& state) {
    vexo::NetworkTelemetryReader reader{std::make_shared<vexo::platform::LinuxNetworkInterfaceSource>()};
    auto now = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // Moving the clock one second per pass gives each sample a fixed interval since the last
        // one.
        now += std::chrono::seconds(1);
        benchmark::DoNotOptimize(reader.sample(now));
    }
}
BENCHMARK(NetworkThroughputSample);

// A full latency sample without the handshake (the probe is scripted): interfaces and resolv.conf.
void LatencySampleWithoutProbe(benchmark::State& state) {
    auto probe = std::make_shared<vexo::platform::FakeTCPHandshakeProbe>();
    vexo::NetworkLatencyAndVPNReader reader{std::make_shared<vexo::platform::LinuxNetworkInterfaceSource>(), probe,
                                            vexo::platform::SysRoot("/"),
                                            [] { return std::chrono::steady_clock::now(); }};
    for (auto _ : state) {
        // Queues a scripted 12.5 result every pass, so the probe has an answer for each sample
        // taken.
        probe->results.push_back(12.5);
        benchmark::DoNotOptimize(reader.sample("127.0.0.1", true, 0));
    }
}
BENCHMARK(LatencySampleWithoutProbe);

// Parsing the per-process tool's output for 300 processes.
void ParseProcessNetworkOutput(benchmark::State& state) {
    // The table is built once outside the timed loop: a header, then one row per process, e.g. pid
    // 3 gives "com.example.helper.3,3000,30,". Only parsing is timed.
    std::string text = ",bytes_in,bytes_out,\n";
    for (int pid = 1; pid <= 300; ++pid) {
        text += "com.example.helper." + std::to_string(pid) + "," + std::to_string(pid * 1000) + "," +
                std::to_string(pid * 10) + ",\n";
    }
    for (auto _ : state) benchmark::DoNotOptimize(vexo::ProcessNetworkReader::parseNettopCSV(text));
}
BENCHMARK(ParseProcessNetworkOutput);

}  // namespace
