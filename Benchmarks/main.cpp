// The benchmark program's entry: Google Benchmark's own steps, then the tear-downs the benchmarks
// registered, while every global they use still exists.
#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

#include "ProgramEnd.hpp"

namespace vexo::bench {

namespace {

std::vector<std::function<void()>>& tearDowns() {
    static std::vector<std::function<void()>> list;
    return list;
}

}  // namespace

void atProgramEnd(std::function<void()> tearDown) { tearDowns().push_back(std::move(tearDown)); }

}  // namespace vexo::bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    auto& tearDowns = vexo::bench::tearDowns();
    while (!tearDowns.empty()) {
        const auto tearDown = std::move(tearDowns.back());
        tearDowns.pop_back();
        tearDown();
    }
    return 0;
}
