#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Support/Eventually.hpp"
#include "VexoKesraCore/Services/ThermalBenchmarkService.hpp"

namespace vexo {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

/// Scheduler figures of one of this process's threads, from /proc/self/task/<tid>/schedstat.
struct ThreadTimes {
    double runSeconds = 0;   ///< time on a core
    double waitSeconds = 0;  ///< time runnable but waiting for a core
};

/// The benchmark's worker threads, by thread identifier.
std::map<std::string, ThreadTimes> workerThreads() {
    std::map<std::string, ThreadTimes> workers;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        if (name != ThermalBenchmarkService::workerThreadName) continue;
        double run = 0;
        double wait = 0;
        if (std::ifstream(task.path() / "schedstat") >> run >> wait) {
            workers[task.path().filename().string()] = {run / 1e9, wait / 1e9};
        }
    }
    return workers;
}

/// Busy and total ticks of one core from /proc/stat: busy is all but idle and iowait.
struct CoreTicks {
    unsigned long long busy = 0;
    unsigned long long total = 0;
};

std::map<int, CoreTicks> coreTicks() {
    std::map<int, CoreTicks> cores;
    std::ifstream stat("/proc/stat");
    for (std::string line; std::getline(stat, line);) {
        if (line.rfind("cpu", 0) != 0 || line.size() < 4 || !std::isdigit(static_cast<unsigned char>(line[3]))) {
            continue;
        }
        std::istringstream fields(line.substr(3));
        int core = 0;
        fields >> core;
        CoreTicks ticks;
        unsigned long long value = 0;
        for (int column = 0; column < 8 && fields >> value; ++column) {
            ticks.total += value;
            if (column != 3 && column != 4) ticks.busy += value;
        }
        cores[core] = ticks;
    }
    return cores;
}

TEST(ThermalBenchmarkService, WorkerCountAndRunLength) {
    const std::vector<std::tuple<std::int64_t, std::int64_t, std::int64_t>> workers{
        {0, 8, 1}, {-3, 8, 1}, {4, 8, 4}, {64, 10, 10}, {8, 8, 8}};
    for (const auto& [asked, processors, expected] : workers) {
        EXPECT_EQ(ThermalBenchmarkService::workerCount(asked, processors), expected) << asked << " on " << processors;
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<std::pair<double, double>> lengths{{1, 3}, {-5, 3}, {nan, 3}, {15, 15}, {600, 60}, {inf, 60}};
    for (const auto& [asked, expected] : lengths)
        EXPECT_EQ(ThermalBenchmarkService::runSeconds(asked), expected) << asked;
}

// A 1-second request runs for the shortest length, 3 s, with one worker on every online core.
// Other work shares this machine, so a worker's own share of its core may be below 100 %. What
// the service controls is that each worker wants its core the whole time: it is either running
// or waiting for a core, never blocked. Each core's busy share from /proc/stat must also stay
// above 90 % (under outside load it would anyway; on an idle machine only the workers keep it so).
// The workers are watched from the moment all of them run until 2.2 s into the run, well before
// its end, so that a late start or a late wake-up of this thread still finds them running.
TEST(ThermalBenchmarkService, KeepsEveryCoreBusyForThreeSeconds) {
    const std::int64_t online = ThermalBenchmarkService::onlineProcessorCount();
    ThermalBenchmarkService service;
    std::promise<void> finished;
    const auto started = Clock::now();
    service.start(online, 1, [&] { finished.set_value(); });
    EXPECT_TRUE(service.isRunning());

    std::map<std::string, ThreadTimes> before;
    ASSERT_TRUE(test::eventually(
        [&] {
            before = workerThreads();
            return static_cast<std::int64_t>(before.size()) == online;
        },
        1s))
        << before.size() << " of " << online << " workers started";
    const auto ticksBefore = coreTicks();
    const auto windowStart = Clock::now();
    std::this_thread::sleep_until(started + 2200ms);
    // The window ends before the workers are read again, so it never exceeds what each worker's
    // figures cover.
    const double window = std::chrono::duration<double>(Clock::now() - windowStart).count();
    const auto after = workerThreads();
    const auto ticksAfter = coreTicks();

    // The run lasts its 3 s, and a loaded machine may take a while more to end the workers.
    ASSERT_EQ(finished.get_future().wait_for(30s), std::future_status::ready);
    const double ranFor = std::chrono::duration<double>(Clock::now() - started).count();
    EXPECT_GE(ranFor, ThermalBenchmarkService::shortestRunSeconds);
    EXPECT_LT(ranFor, 10);
    EXPECT_FALSE(service.isRunning());
    EXPECT_TRUE(workerThreads().empty());

    EXPECT_EQ(static_cast<std::int64_t>(before.size()), online);
    for (const auto& [tid, start] : before) {
        ASSERT_TRUE(after.contains(tid)) << "worker " << tid << " ended early";
        const ThreadTimes& end = after.at(tid);
        const double running = (end.runSeconds - start.runSeconds) / window;
        const double demanding = (end.runSeconds + end.waitSeconds - start.runSeconds - start.waitSeconds) / window;
        std::cout << "worker " << tid << ": on a core " << std::lround(running * 100) << " %, running or ready "
                  << std::lround(demanding * 100) << " %\n";
        EXPECT_GT(demanding, 0.9) << "worker " << tid;
    }

    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(::sched_getaffinity(0, sizeof(allowed), &allowed), 0);
    for (const auto& [core, start] : ticksBefore) {
        if (!CPU_ISSET(core, &allowed) || !ticksAfter.contains(core)) continue;
        const CoreTicks& end = ticksAfter.at(core);
        const double total = static_cast<double>(end.total - start.total);
        const double busy = total > 0 ? static_cast<double>(end.busy - start.busy) / total : 0;
        std::cout << "core " << core << ": busy " << std::lround(busy * 100) << " %\n";
        EXPECT_GT(busy, 0.9) << "core " << core;
    }
}

TEST(ThermalBenchmarkService, StartWhileRunningIsIgnoredAndStopEndsTheRun) {
    ThermalBenchmarkService service;
    std::atomic<int> firstCalls = 0;
    std::atomic<int> secondCalls = 0;
    std::promise<bool> finished;
    service.start(1, 60, [&] {
        ++firstCalls;
        finished.set_value(service.isRunning());
    });
    service.start(4, 3, [&] { ++secondCalls; });
    EXPECT_TRUE(service.isRunning());
    // The stop ends the 60 s run: its completion comes long before the run's end.
    service.stop();
    auto done = finished.get_future();
    ASSERT_EQ(done.wait_for(20s), std::future_status::ready);
    EXPECT_FALSE(done.get());  // idle again before the completion action runs
    EXPECT_FALSE(service.isRunning());
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0);

    // A stop while idle is cleared by the next start; a completion action may start the next run.
    service.stop();
    std::promise<void> restarted;
    std::promise<void> secondRun;
    service.start(1, 60, [&] {
        service.start(1, 60, [&] { secondRun.set_value(); });
        restarted.set_value();
    });
    EXPECT_TRUE(service.isRunning());
    service.stop();
    ASSERT_EQ(restarted.get_future().wait_for(20s), std::future_status::ready);
    EXPECT_TRUE(service.isRunning());
    service.stop();
    ASSERT_EQ(secondRun.get_future().wait_for(20s), std::future_status::ready);
}

TEST(ThermalBenchmarkService, ReleasingTheServiceEndsTheRunAndStillCompletesIt) {
    std::atomic<int> calls = 0;
    const auto started = Clock::now();
    {
        auto service = std::make_unique<ThermalBenchmarkService>();
        ThermalBenchmarkService* released = service.get();
        // A completion that tries to start the next run while the service goes starts nothing.
        service->start(2, 60, [&calls, released] {
            ++calls;
            released->start(1, 60, [&calls] { calls += 10; });
        });
    }
    EXPECT_EQ(calls, 1);
    EXPECT_LT(Clock::now() - started, 20s);  // far less than the run's 60 s
    EXPECT_TRUE(workerThreads().empty());
}

}  // namespace
}  // namespace vexo
