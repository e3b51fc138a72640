// Cost of what every recorded sample asks of the history store and the alert evaluator: one
// append at full capacity (600 points, 40 sensors), then the four copies the owner publishes
// (all points, when each was taken, all sensor extremes, the session summary), and one alert
// evaluation.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "VexoKesraCore/Services/KesraAlertEvaluator.hpp"
#include "VexoKesraCore/Services/TelemetryHistoryStore.hpp"

namespace {

using namespace vexo;

SystemKesraSnapshot sampleWithSensors(Date when, int sensors) {
    SystemKesraSnapshot s = SystemKesraSnapshot::placeholder(when);
    s.cpu.userPercent = 42;
    s.thermal.cpuAverageCelsius = 61;
    s.power.systemTotalWatts = 18;
    for (int i = 0; i < sensors; ++i) {
        s.thermal.sensors.push_back(ThermalSensorReading{.id = "smc:T" + std::to_string(i), .celsius = 40.0 + i});
    }
    return s;
}

void HistoryAppendAndPublish(benchmark::State& state) {
    TelemetryHistoryStore store(600);
    Date when = std::chrono::system_clock::now();
    SystemKesraSnapshot snapshot = sampleWithSensors(when, 40);
    SteadyTime steady = SteadyClock::now();
    for (int i = 0; i < 600; ++i) store.append(snapshot, steady);
    for (auto _ : state) {
        snapshot.timestamp += std::chrono::seconds(1);
        steady += std::chrono::seconds(1);
        store.append(snapshot, steady);
        benchmark::DoNotOptimize(store.allPoints());
        benchmark::DoNotOptimize(store.allPointTimes());
        benchmark::DoNotOptimize(store.allSensorStats());
        benchmark::DoNotOptimize(store.sessionSummary());
    }
}
BENCHMARK(HistoryAppendAndPublish);

void AlertEvaluation(benchmark::State& state) {
    KesraAlertEvaluator evaluator;
    SystemKesraSnapshot snapshot = sampleWithSensors(std::chrono::system_clock::now(), 40);
    snapshot.cpu.userPercent = 95;  // one alert, then cooldowns
    const AlertSettings settings = AlertSettings::defaultRecord();
    const ChargeCoachSettings coach{.isEnabled = true, .targetPercent = 80};
    SteadyTime steady = SteadyClock::now();
    for (auto _ : state) {
        snapshot.timestamp += std::chrono::seconds(1);
        steady += std::chrono::seconds(1);
        benchmark::DoNotOptimize(evaluator.evaluate(snapshot, steady, settings, coach, TemperatureUnit::celsius));
    }
}
BENCHMARK(AlertEvaluation);

}  // namespace
